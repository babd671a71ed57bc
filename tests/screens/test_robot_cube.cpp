// The cube solver: photos kept in the app's own folder, the upload to the simulated
// server in the background, and the solution replayed on the simulated controller.
#include "RobotModesTestKit.h"

#include "app/CubeCrossPlatform.h"
#include "engine/FileUtils.h"
#include "engine/ui/Button.h"
#include "java/standins/UpdateHelper.h"
#include "net/uploadFile.h"
#include "server/MakerServer.h"
#include "screens/games/CubeScene.h"
#include "support/TempDir.h"
#include "support/TinyPng.h"

namespace {

using robotmodestest::RobotModesTest;

// The text is cut into pairs from the left, face then turn. The five characters of "R'U2F" give
// R', U2 and a last lone F, whose turn stays empty. An empty text gives no moves at all.
TEST(CubeMoves, SolutionTextCutIntoTwoCharacterMoves) {
    const std::vector<cubestr> moves = CubeScene::movesOf("R'U2F");
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].face, "R");
    EXPECT_EQ(moves[0].turn, "'");
    EXPECT_EQ(moves[1].face, "U");
    EXPECT_EQ(moves[1].turn, "2");
    EXPECT_EQ(moves[2].face, "F");
    EXPECT_EQ(moves[2].turn, "");
    EXPECT_TRUE(CubeScene::movesOf("").empty());
    const std::vector<cubestr> pairs = CubeScene::movesOf("RUF");  // cut by position, not by meaning
    ASSERT_EQ(pairs.size(), 2u);
    // "RUF" becomes "RU" and "F", so the U lands in the turn field of the first move. A solution
    // text therefore needs a second character after every face but the last.
    EXPECT_EQ(pairs[0].turn, "U");
}

// The whole list of names is compared, so a swapped, added or missing part fails here. Five fixed
// parts come before the pictures, which puts picture n at index n + 4: picture1 at 5, picture6 at
// 10.
TEST(CubeUpload, FormPartsInOrder) {
    const std::vector<std::string> paths = {"/a/1.png", "/a/2.png", "/a/3.png",
                                            "/a/4.png", "/a/5.png", "/a/6.png"};
    const std::vector<uploadFile::Part> parts = uploadFile::formParts(paths, "u-42", 1700000000);
    std::vector<std::string> names;
    for (const auto& part : parts) names.push_back(part.name);
    EXPECT_EQ(names, (std::vector<std::string>{"con", "act", "time", "auth_code", "uuid", "picture1",
                                               "picture2", "picture3", "picture4", "picture5", "picture6"}));
    EXPECT_EQ(parts[0].value, "Rubik");
    EXPECT_EQ(parts[1].value, "rubikRecover");
    EXPECT_EQ(parts[2].value, "1700000000");
    // Only the length is pinned here. Whether the signature is good is asked of the simulated
    // server in the upload test below.
    EXPECT_EQ(parts[3].value.size(), 32u);
    EXPECT_EQ(parts[4].value, "u-42");
    EXPECT_TRUE(parts[5].file);
    EXPECT_EQ(parts[10].value, "/a/6.png");
    EXPECT_FALSE(uploadFile::GetInst()->UpLoadFile({"/a/1.png"}, "u"));  // six are needed
    std::string solution;
    // A reply counts as good only when it parses, carries "error" with 0 and has a solution text.
    // A missing "error" is a failure and not taken for 0, and a page that is not JSON fails in the
    // same way.
    EXPECT_TRUE(uploadFile::readReply("{\"error\":0,\"info\":\"R'U2F\"}", &solution));
    EXPECT_EQ(solution, "R'U2F");
    EXPECT_FALSE(uploadFile::readReply("{\"error\":1}", &solution));
    EXPECT_FALSE(uploadFile::readReply("{\"info\":\"R\"}", &solution));
    EXPECT_FALSE(uploadFile::readReply("<html>", &solution));
}

class CubeTest : public RobotModesTest {
protected:
    // The server has to be running before its address is handed to the app. The login id set here
    // is what the upload test later finds in the "uuid" field.
    void SetUp() override {
        RobotModesTest::SetUp();
        ASSERT_TRUE(server_.started());
        ConfigDataManager::setServerBaseAddresses(server_.base(), server_.base(), server_.base());
        LoginService::getInstance()->setUser_login_uuid("u-cube");
    }
    // A test that stops between hold() and release() leaves the server keeping its answer. It is
    // released first, so that the uploader is taken down with the server free to reply, and the
    // base fixture goes last.
    void TearDown() override {
        server_.release();
        uploadFile::destroyInstance();
        RobotModesTest::TearDown();
    }
    CubeScene* openCube() {
        openScreen(StateCubeScene);
        return runningOf<CubeScene>();
    }
    // The camera saved face n's photo in the user's camera folder.
    std::string cameraPhoto(int face) {
        // The photo lies in a temporary folder that plays the user's storage, apart from the app's
        // own photo folder. That lets the tests tell the app's copies, which are deleted, from the
        // user's pictures, which must stay.
        const std::string relative = "storage/DCIM/Camera/face" + std::to_string(face) + ".png";
        camera_.write(relative, testsupport::tinyPng());
        return camera_.file(relative);
    }
    void photograph(CubeScene* cube, int first, int last) {
        // Plays the camera's part: faces count from 1 and both ends are included. Each photo is
        // reported through the same entry the platform uses, and some time passes before the next
        // one so that the screen can take it in.
        for (int face = first; face <= last; ++face) {
            CubeCrossPlatform::getInstance()->saveSccess(face, cameraPhoto(face));
            advance(0.15f);
        }
        (void)cube;
    }
    // The screen's own back button (the faces' buttons share its name one level down).
    static engine::ui::Button* backButton(CubeScene* cube) {
        // The name is looked up on each child of the screen, so the button found is a grandchild.
        // The cast skips a node of that name which is no button, and null means that none was
        // found.
        for (engine::Node* child : cube->getChildren())
            if (auto* back = dynamic_cast<engine::ui::Button*>(child->getChildByName("Button_1")))
                return back;
        return nullptr;
    }
    // The count runs on for the whole connection and is not reset by an upload. Tests therefore
    // compare it with a value read earlier, or add up: 6 after the photos, 9 after three moves.
    std::size_t turns() {
        return robot([](sim::RobotModes& r) { return r.cubeTurns(); });
    }
    // True says only that one of the two happened, so the caller has to check which. An empty
    // solution without a dialog would run into the time limit, and the test for that case waits on
    // another condition.
    bool waitForDialogOrSolution(CubeScene* cube) {
        return waitFor([&] { return !dialogsIn(cube).empty() || !cube->getSolution().empty(); }, 2000);
    }

    sim::MakerServer server_;
    testsupport::TempDir camera_;
};

TEST_F(CubeTest, SixPhotosUploadedAndTheSolutionReplayedMoveByMove) {
    ASSERT_TRUE(connectSim());
    CubeScene* cube = openCube();
    ASSERT_NE(cube, nullptr);
    run(0.2);
    // Opening the screen sends this frame exactly once; comparing the whole list also catches a
    // repeated one.
    EXPECT_EQ(received(0x02, 0x05, 0x01, 5), (std::vector<std::string>{"55 02 05 01 01"}));
    EXPECT_FALSE(cube->getUploadButton()->isEnabled());
    photograph(cube, 1, 3);
    // Faces open one after another: with three saved, the third shows its photo and takes no more
    // touches, while the fourth is touchable but not yet saved.
    EXPECT_TRUE(cube->faceSaved(3));
    EXPECT_TRUE(cube->photoOf(3)->isVisible());
    EXPECT_FALSE(cube->photoButton(3)->isTouchEnabled());
    EXPECT_TRUE(cube->photoButton(4)->isTouchEnabled());
    EXPECT_FALSE(cube->faceSaved(4));
    photograph(cube, 4, 6);
    EXPECT_TRUE(cube->getUploadButton()->isEnabled());
    // Saving the photos makes the robot turn the cube, six turns for six faces. They must be over
    // before the upload, or they would be mixed up with the turns of the solution.
    run(0.6);
    EXPECT_EQ(robot([](sim::RobotModes& r) { return r.cubeTurns(); }), 6u);
    EXPECT_EQ(received(0x02, 0x02, 0x04, 8).front(), "55 02 02 04 01 FF 01 0E");
    // The photos went to the app's own folder.
    for (const std::string& path : cube->getPhotoPaths())
        EXPECT_EQ(path.rfind(CubeScene::photoFolder(), 0), 0u) << path;

    ASSERT_TRUE(tap(cube->getUploadButton()));
    ASSERT_TRUE(waitForDialogOrSolution(cube));
    // The text after << is built only when the check fails; it then shows the dialog that explains
    // why no solution came. The test for an empty list keeps [0] from reading past its end.
    ASSERT_EQ(cube->getSolution().size(), 3u) << (dialogsIn(cube).empty() ? "" : dialogsIn(cube)[0]);
    const auto requests = server_.requestsOf("Rubik", "rubikRecover");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].signatureGood);
    EXPECT_EQ(requests[0].field("uuid"), "u-cube");
    // The field holds the bytes of the picture, not its path, which shows that the file was read
    // and sent.
    EXPECT_EQ(requests[0].field("picture6"), testsupport::tinyPng());
    EXPECT_EQ(requests[0].partType("picture1"), "image/png");
    // The replay adds its three moves to the six turns made for the photos: 6 + 3 = 9.
    run(1.0);
    // Three moves, each sent after the robot reported the last one done.
    EXPECT_EQ(robot([](sim::RobotModes& r) { return r.cubeTurns(); }), 9u);
    // Faces open again; the app's photo folder is gone, the camera's folder is the user's.
    EXPECT_FALSE(cube->faceSaved(1));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(CubeScene::photoFolder()));
    EXPECT_TRUE(camera_.exists("storage/DCIM/Camera/face1.png"));
    // Upload again before six new photos: "Less than 6".
    ASSERT_TRUE(tap(cube->getUploadButton()));
    advance(0.15f);
    EXPECT_EQ(dialogsIn(cube), (std::vector<std::string>{text("Less than 6")}));
}

TEST_F(CubeTest, FewerThanSixPhotosAndACancelledCamera) {
    CubeScene* cube = openCube();
    ASSERT_NE(cube, nullptr);
    photograph(cube, 1, 1);
    // A cancelled camera leaves face 2 open for another try and not saved. Face 3 stays hidden,
    // because its turn comes only after face 2.
    CubeCrossPlatform::getInstance()->cancelInitBtn(2);
    EXPECT_TRUE(cube->photoButton(2)->isTouchEnabled());
    EXPECT_FALSE(cube->faceSaved(2));
    EXPECT_FALSE(cube->photoButton(3)->isVisible());
    // The callback is called directly, since the button is disabled when the screen opens and the
    // count check has to be reached with a single photo. The refusal must keep that photo and send
    // no request.
    cube->uploadCallback(cube->getUploadButton());
    advance(0.15f);
    EXPECT_EQ(dialogsIn(cube), (std::vector<std::string>{text("Less than 6")}));
    EXPECT_TRUE(cube->faceSaved(1));
    EXPECT_TRUE(server_.requestsOf("Rubik", "rubikRecover").empty());
}

TEST_F(CubeTest, NoNetworkAsksToCheckIt) {
    CubeScene* cube = openCube();
    ASSERT_NE(cube, nullptr);
    // The network goes away after the screen has opened, so a state remembered from the opening
    // would not do. The empty request list below shows that nothing was tried.
    sim_->standIns().updateHelper().setNetworkType(javapart::UpdateHelper::kNoNetwork);
    photograph(cube, 1, 6);
    ASSERT_TRUE(tap(cube->getUploadButton()));
    advance(0.15f);
    EXPECT_EQ(dialogsIn(cube), (std::vector<std::string>{text("check network states")}));
    EXPECT_TRUE(server_.requestsOf("Rubik", "rubikRecover").empty());
}

// A refusal, or an answer without a solution text (none, or not a text): the failure is
// shown and the six photos stay, on disk and on the faces.
TEST_F(CubeTest, ARefusalOrNoReplyShowsTheFailureAndKeepsThePhotos) {
    CubeScene* cube = openCube();
    ASSERT_NE(cube, nullptr);
    photograph(cube, 1, 6);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The replies are a refusal, a missing solution and a solution that is a number. All of them
    // must end in the same dialog. No new photos are taken between the passes, so each pass also
    // proves that the one before left the six usable.
    for (const char* reply : {"{\"error\":1}", "{\"error\":0}", "{\"error\":0,\"info\":5}"}) {
        SCOPED_TRACE(reply);
        server_.answer("Rubik", "rubikRecover", 200, reply);
        ASSERT_TRUE(tap(cube->getUploadButton()));
        ASSERT_TRUE(waitForDialogOrSolution(cube));
        EXPECT_EQ(dialogsIn(cube), (std::vector<std::string>{"Upload failed"}));
        EXPECT_TRUE(cube->getSolution().empty());
        for (int face = 1; face <= 6; ++face) EXPECT_TRUE(cube->faceSaved(face)) << face;
        ASSERT_EQ(cube->getPhotoPaths().size(), 6u);
        for (const std::string& path : cube->getPhotoPaths()) EXPECT_TRUE(files->isFileExist(path)) << path;
        // The dialog has to be closed before the next pass, since waitForDialogOrSolution would
        // otherwise return at once on the old one.
        ASSERT_TRUE(confirmDialog(lastDialogIn(cube)));
    }
    // The server gone: the transfer fails and the user is told too.
    server_.stop();
    // A transfer that fails is told with a text looked up through text(), unlike the fixed "Upload
    // failed" for a reply that came but was no good.
    ASSERT_TRUE(tap(cube->getUploadButton()));
    ASSERT_TRUE(waitForDialogOrSolution(cube));
    EXPECT_EQ(dialogsIn(cube), (std::vector<std::string>{text("upload failed")}));
    EXPECT_TRUE(cube->getSolution().empty());
}

// An empty solution is the server's answer for a cube already solved: the screen starts
// over with its photos gone, no move is sent and nothing is shown.
TEST_F(CubeTest, AnEmptySolutionStartsOverWithoutAMove) {
    ASSERT_TRUE(connectSim());
    CubeScene* cube = openCube();
    ASSERT_NE(cube, nullptr);
    photograph(cube, 1, 6);
    // The turns for the photos are finished before the count is taken, so that any later
    // difference can come only from the replay.
    run(0.6);
    const std::size_t before = turns();
    server_.answer("Rubik", "rubikRecover", 200, "{\"error\":0,\"info\":\"\"}");
    ASSERT_TRUE(tap(cube->getUploadButton()));
    // Here neither a dialog nor a solution will appear, so the cleared first face is the sign that
    // the answer was handled. The dialog stays in the condition to end the wait early on a
    // failure.
    ASSERT_TRUE(waitFor([&] { return !dialogsIn(cube).empty() || !cube->faceSaved(1); }, 2000));
    // Time for a move sent by mistake to reach the robot; without it the unchanged count would
    // prove little.
    run(1.0);
    EXPECT_TRUE(dialogsIn(cube).empty()) << dialogsIn(cube).front();
    EXPECT_TRUE(cube->getSolution().empty());
    for (int face = 1; face <= 6; ++face) EXPECT_FALSE(cube->faceSaved(face)) << face;
    EXPECT_TRUE(cube->getPhotoPaths().empty());
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(CubeScene::photoFolder()));
    EXPECT_TRUE(camera_.exists("storage/DCIM/Camera/face1.png"));
    EXPECT_EQ(turns(), before);
}

TEST_F(CubeTest, AReplyNestedTooDeeplyOrTooLongIsAFailureNotACrash) {
    CubeScene* cube = openCube();
    ASSERT_NE(cube, nullptr);
    photograph(cube, 1, 6);
    // 300000 nested arrays would exhaust the stack of a parser that recurses without a limit.
    const std::string deep = std::string(300000, '[') + std::string(300000, ']');
    // Well formed and with "error" 0, but past 64 KiB.
    const std::string longReply = "{\"error\":0,\"info\":\"" + std::string(70000, 'R') + "\"}";
    // The second reply would be accepted if it were shorter: 70000 letters and 21 characters
    // around them make 70021, past the 65536 of 64 KiB.
    for (const std::string& reply : {deep, longReply}) {
        // The size names the failing case; the text itself would flood the output.
        SCOPED_TRACE(reply.size());
        server_.answer("Rubik", "rubikRecover", 200, reply);
        ASSERT_TRUE(tap(cube->getUploadButton()));
        ASSERT_TRUE(waitForDialogOrSolution(cube));
        EXPECT_EQ(dialogsIn(cube), (std::vector<std::string>{"Upload failed"}));
        EXPECT_TRUE(cube->getSolution().empty());
        EXPECT_TRUE(cube->faceSaved(6));
        ASSERT_TRUE(confirmDialog(lastDialogIn(cube)));
    }
}

// An upload whose screen was left answers no one: a cube screen opened meanwhile neither
// takes its solution nor turns the robot, and a tap there while it runs says so.
TEST_F(CubeTest, AnUploadFromALeftScreenNeverReachesTheNextCubeScreen) {
    ASSERT_TRUE(connectSim());
    CubeScene* first = openCube();
    ASSERT_NE(first, nullptr);
    photograph(first, 1, 6);
    run(0.6);
    // The server takes the request but keeps the answer back. Waiting until the request has
    // arrived makes sure that the screen is left with the upload truly under way.
    server_.hold();
    ASSERT_TRUE(tap(first->getUploadButton()));
    ASSERT_TRUE(waitFor([&] { return !server_.requestsOf("Rubik", "rubikRecover").empty(); }, 2000));
    ASSERT_TRUE(tap(backButton(first)));
    testsupport::settleScenes();
    run(0.3);
    ASSERT_EQ(runningName(), "mainMenu");

    CubeScene* second = openCube();
    ASSERT_NE(second, nullptr);
    photograph(second, 1, 6);
    run(0.6);
    // One upload runs at a time, for the whole app and not for each screen. The tap is refused
    // with a dialog, and the server still counts a single request.
    ASSERT_TRUE(tap(second->getUploadButton()));
    advance(0.15f);
    EXPECT_EQ(dialogsIn(second),
              (std::vector<std::string>{"The last upload has not been answered yet; please wait."}));
    EXPECT_EQ(server_.requestsOf("Rubik", "rubikRecover").size(), 1u);
    if (PopMenu* busy = lastDialogIn(second)) EXPECT_TRUE(confirmDialog(busy));

    const std::size_t before = turns();
    server_.release();
    // Both waits are needed: the uploader has to finish, and its answer has to be handed on.
    // Otherwise the checks below could pass just because the answer had not come yet.
    ASSERT_TRUE(waitFor([] { return !uploadFile::GetInst()->isUploading(); }, 2000));
    ASSERT_TRUE(testsupport::waitForAnswers());
    run(1.0);
    EXPECT_TRUE(second->getSolution().empty()) << "the left screen's solution reached this one";
    EXPECT_EQ(turns(), before) << "the robot turned for an upload nobody waits for";
    EXPECT_TRUE(dialogsIn(second).empty());
    for (int face = 1; face <= 6; ++face) EXPECT_TRUE(second->faceSaved(face)) << face;

    // Its own upload now goes and is replayed.
    ASSERT_TRUE(tap(second->getUploadButton()));
    // The refused tap must not have used up anything: the same six photos now go out as the second
    // request, and three moves are added to the count.
    ASSERT_TRUE(waitForDialogOrSolution(second));
    EXPECT_EQ(second->getSolution().size(), 3u);
    EXPECT_EQ(server_.requestsOf("Rubik", "rubikRecover").size(), 2u);
    run(1.0);
    EXPECT_EQ(turns(), before + 3);
}

TEST_F(CubeTest, BackWithoutPhotosRemovesNothingAndSelectsTheMachineAgain) {
    ASSERT_TRUE(connectSim());
    // 13 is 0D in the frame sent on leaving, which follows the 01 sent on entering.
    config()->setModeType(13);
    // A folder beside the photos in the app's writable path. With no photo taken, leaving must not
    // clear more than the screen's own folder.
    const std::string other = engine::FileUtils::getInstance()->getWritablePath() + "keep/";
    engine::FileUtils::getInstance()->createDirectory(other);
    CubeScene* cube = openCube();
    ASSERT_NE(cube, nullptr);
    cube->leave();
    testsupport::settleScenes();
    run(0.3);
    EXPECT_EQ(runningName(), "mainMenu");
    EXPECT_TRUE(engine::FileUtils::getInstance()->isDirectoryExist(other));
    EXPECT_EQ(received(0x02, 0x05, 0x01, 5), (std::vector<std::string>{"55 02 05 01 01", "55 02 05 01 0D"}));
}

}  // namespace
