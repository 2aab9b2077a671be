// The folder and help commands and the home-page link.
#include "build_config.h"
#include "platform/app_title.h"
#include "window_fixture.h"
#include "winutil/fun_easy_version.h"

namespace vb::test {
namespace {

TEST_F(WindowTest, DocumentsGoToTheDesktopWithShowNormal) {
    auto& w = Started();
    w.mnuFileOpen.RaiseClick();
    w.mnuReadMe.RaiseClick();
    w.lblUrl.Click();
    EXPECT_EQ(shell.executed,
              (std::vector<std::string>{dir / "VornackBuilder.ini", dir / "ReadMe.txt",
                                        build_config::kHomeUrl}));
    EXPECT_EQ(shell.shows, (std::vector<int>{1, 1, 1}));
    shell.executeResult = platform::kShellNoAssociation;
    w.mnuReadMe.RaiseClick();
    EXPECT_TRUE(boxes.shown().empty());  // a failure shows nothing
}

TEST_F(WindowTest, ReloadRestoresTheFileAndEmptiesTheLog) {
    WriteSettings({"[Setting]", "MakePageNum=7", "Title1=一", "Title2=二", "PrevTitle=1"});
    auto& w = Started();
    w.txtMakePageNum.SetText("999");
    w.txtLog.SetText("old log\r\n");
    w.cboTitle.SetListIndex(0);
    w.mnuFileReload.RaiseClick();
    EXPECT_EQ(w.txtMakePageNum.Text(), "7");
    EXPECT_EQ(w.txtLog.Text(), "");
    EXPECT_EQ(w.cboTitle.Text(), "二");
    EXPECT_EQ(w.txtCM.Text(), ui::kAdPlaceholder);
}

TEST_F(WindowTest, LocalFolderOpensOnlyWithAChosenServer) {
    WriteSettings({"[Setting]", "Server1=alpha u p", "Server2=beta u p"});
    auto& w = Started();
    w.mnuOpenLocal.RaiseClick();
    EXPECT_TRUE(shell.folders.empty());
    w.cboServer.SetListIndex(1);
    w.mnuOpenLocal.RaiseClick();
    EXPECT_EQ(shell.folders, (std::vector<std::string>{platform::JoinPath(dir / "local", "beta")}));
}

TEST_F(WindowTest, LocalFolderWithBlanksInTheProgramPathIsOneArgument) {
    const std::string odd = dir / "my tools; $(x)";
    std::filesystem::create_directories(odd + "/local");
    platform::SetProgramFolderForTesting(odd, "VornackBuilder");
    WriteBytes(odd + "/VornackBuilder.ini", "[Setting]\r\nServer1=s\r\nPrevServer=0\r\n");
    auto& w = Started();
    w.mnuOpenLocal.RaiseClick();
    EXPECT_EQ(
        shell.folders,
        (std::vector<std::string>{platform::JoinPath(platform::JoinPath(odd, "local"), "s")}));
}

struct RemoteCase {
    const char* entry;
    const char* log;  // the three word lines
    const char* address;
};

const RemoteCase kRemoteCases[] = {
    {"host user pass", "server : host\r\nuser : user\r\npass : pass\r\n", "ftp://user:pass@host"},
    {"host a@b pass", "server : host\r\nuser : a@b\r\npass : pass\r\n", "ftp://a%40b:pass@host"},
    {"host u p@ss/x", "server : host\r\nuser : u\r\npass : p@ss/x\r\n", "ftp://u:p%40ss%2Fx@host"},
    {"host u a:b#c?d", "server : host\r\nuser : u\r\npass : a:b#c?d\r\n",
     "ftp://u:a%3Ab%23c%3Fd@host"},
    {"host  user pass", "server : host\r\nuser : \r\npass : user\r\n", "ftp://:user@host"},
    {"host u p extra", "server : host\r\nuser : u\r\npass : p\r\n", "ftp://u:p@host"},
    {"host u", "server : host\r\nuser : u\r\npass : \r\n", "ftp://u:@host"},
    {"host", "server : host\r\nuser : \r\npass : \r\n", "ftp://:@host"},
};

TEST_F(WindowTest, RemoteFolderLogsTheWordsAndOpensTheEscapedAddress) {
    for (const auto& c : kRemoteCases) {
        window.reset();
        shell.addresses.clear();
        WriteSettings({"[Setting]", std::string("Server1=") + c.entry, "PrevServer=0"});
        auto& w = Started();
        w.txtLog.SetText("before\r\n");
        w.mnuOpenRemote.RaiseClick();
        EXPECT_EQ(w.txtLog.Text(),
                  std::string("before\r\n----------------------------\r\n") + c.log)
            << c.entry;
        EXPECT_EQ(shell.addresses, (std::vector<std::string>{c.address})) << c.entry;
    }
}

TEST_F(WindowTest, RemoteFolderReadsTheEntryOfTheChosenPosition) {
    WriteSettings({"[Setting]", "Server1=a u p", "Server2=b u p", "Server3=c u3 p3"});
    auto& w = Started();
    w.mnuOpenRemote.RaiseClick();  // nothing chosen: nothing at all
    EXPECT_EQ(w.txtLog.Text(), "");
    EXPECT_TRUE(shell.addresses.empty());
    w.cboServer.SetListIndex(2);
    w.mnuOpenRemote.RaiseClick();
    EXPECT_EQ(shell.addresses, (std::vector<std::string>{"ftp://u3:p3@c"}));
}

TEST_F(WindowTest, RemoteFolderWithoutItsEntryDoesNothing) {
    WriteSettings({"[Setting]", "Server1=a u p", "PrevServer=0"});
    auto& w = Started();
    WriteSettings({"[Setting]"});  // the entry went away after loading
    w.mnuOpenRemote.RaiseClick();
    EXPECT_EQ(w.txtLog.Text(), "");
    EXPECT_TRUE(shell.addresses.empty());
}

TEST_F(WindowTest, VersionBoxCarriesTheCredit) {
    auto& w = Started();
    w.mnuVersion.RaiseClick();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, std::string(platform::kAppTitle) +
                                         " v" VB_TEST_CAPTION_VERSION "\r\n\r\nby " +
                                         build_config::kCredit);
    EXPECT_EQ(boxes.shown()[0].icon, platform::MsgIcon::Information);
    EXPECT_EQ(boxes.shown()[0].caption, winutil::kVersionBoxCaption);
}

}  // namespace
}  // namespace vb::test
