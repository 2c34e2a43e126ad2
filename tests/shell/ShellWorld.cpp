/*
 * Writes the scenes of the test game as JSON text, joined from string pieces, and registers the
 * helper behaviours that the text names. The scene builders share button for their clickable
 * objects, and addGame adds the results in a fixed order, because a scene's place in that order is
 * the index that buttons and tests use to reach it. Text passed in is inserted as it stands, with
 * no escaping, so a stray quote or comma breaks the scene.
 */
#include "ShellWorld.h"

#include "shell/GameManagerSingleton.h"

namespace shell_test {

// Copies the shared coin count at the moment start runs, so a later change to the count does not
// alter what was seen.
void StartReader::start() {
    seen = game::GameManagerSingleton::coinsSell;
}

// These strings are what a scene's "type" entries refer to, so renaming one means changing the
// scene text too.
void registerHelpers(hp::Registry& r) {
    r.add<Clock>("Clock");
    r.add<Freezer>("Freezer");
    r.add<StartReader>("StartReader");
}

// For example, ("Next", "Canvas", "PauseMenu.GoToNextLevel", "12") gives a button Next whose
// onClick list holds one entry with target Canvas, that call and arg 12. The argument is written
// without quotes, so it arrives in the JSON as a number.
std::string button(const std::string& name, const std::string& target, const std::string& call,
                   const std::string& arg) {
    // The entry stays open here so that an argument can still be added; the return line closes it.
    std::string c = R"({"target": ")" + target + R"(", "call": ")" + call + "\"";
    if (!arg.empty()) c += R"(, "arg": )" + arg;
    return R"({"name": ")" + name + R"(", "ui": {"type": "button", "onClick": [)" + c + "}]}}";
}

std::string mainMenuScene() {
    return R"([{"name": "Canvas", "tag": "Canvas", "ui": {"type": "canvas"},
                "behaviours": [{"type": "Menu", "ExitPanel": "Canvas/ExitPanel"}],
                "children": [
                  {"name": "ExitPanel", "active": false, "ui": {"type": "panel"}},)" +
           button("Play", "Canvas", "Menu.OnPlay") + "," + button("Help", "Canvas", "Menu.OnHelp") +
           "," + button("Credits", "Canvas", "Menu.OnCredit") + "," +
           button("Info", "Canvas", "Menu.OnInfo") + "," +
           button("Levels", "Canvas", "Menu.OnLoadLevel") + "," +
           button("Exit", "Canvas", "Menu.OnExit") + "," +
           button("More", "Canvas", "Menu.OnMoreGames") + "]}]";
}

// The behaviour name is used twice, as the type placed on the canvas and as the prefix of the
// button's call, so the two cannot drift apart.
std::string backScene(const std::string& behaviour, const std::string& method) {
    return R"([{"name": "Canvas", "ui": {"type": "canvas"}, "behaviours": [{"type": ")" +
           behaviour + R"("}], "children": [)" +
           button("Back", "Canvas", behaviour + "." + method) + "]}]";
}

// One loop builds the objects and both path lists, which keeps them in step: entry i of either
// list belongs to level i + 1. Level 1 passes 1 to LevelPressed and 6 to LevelEnter; level 18
// passes 18 and 23.
std::string levelSelectScene(const std::string& lockFields) {
    std::string children, buttons, locks;
    for (int level = 1; level <= 18; ++level) {
        const std::string n = std::to_string(level);
        const bool first = level == 1;
        // As the shipped tiles, every one starts locked: the locks open level 1 too.
        children += R"({"name": "Button)" + n +
                    R"(", "active": false, "ui": {"type": "button", "onClick": [
                      {"target": "Canvas", "call": "LevelScoreScript.LevelPressed", "arg": )" +
                    n + R"(}, {"target": "Canvas", "call": "LoadLevel.LevelEnter", "arg": )" +
                    std::to_string(level + 5) + "}]}},";
        // A lock follows every button, so the button's comma is fixed, while the last lock must
        // have none because JSON allows no trailing comma.
        children +=
            R"({"name": "Lock)" + n + R"(", "ui": {"type": "image"}})" + (level < 18 ? "," : "");
        buttons += std::string(first ? "" : ", ") + "\"Canvas/Button" + n + "\"";
        locks += std::string(first ? "" : ", ") + "\"Canvas/Lock" + n + "\"";
    }
    std::string fields = lockFields.empty() ? "" : ", " + lockFields;
    // A caller that names this field in lockFields replaces the default list, and the key is then
    // not written twice. The test is a plain text search, so the name counts wherever it appears
    // in lockFields.
    if (lockFields.find("ButtonImage") == std::string::npos)
        fields += R"(, "ButtonImage": [)" + buttons + "]";
    if (lockFields.find("LockImange") == std::string::npos)
        fields += R"(, "LockImange": [)" + locks + "]";
    return R"([{"name": "Canvas", "ui": {"type": "canvas"}, "behaviours": [
                 {"type": "LoadLevel"}, {"type": "LevelScoreScript"},
                 {"type": "LevelLockingSystem")" +
           fields + "}], \"children\": [" + children + "]}]";
}

std::string loadingScene() {
    return R"([{"name": "Loader", "behaviours": [{"type": "Loading"}]}])";
}

// Both arguments come without a leading comma; it is added here when they are not empty. The Pause
// button sits beside the pause panel, not inside it, so it can be pressed while the panel is
// hidden.
std::string levelScene(const std::string& pauseFields, const std::string& extra) {
    const std::string fields = pauseFields.empty() ? "" : ", " + pauseFields;
    return R"([{"name": "Canvas", "tag": "Canvas", "ui": {"type": "canvas"},
                "behaviours": [{"type": "PauseMenu", "pausePanel": "Canvas/PausePanel",
                                "levelEnd": "Canvas/LevelEnd")" +
           fields + R"(}],
                "children": [
                  {"name": "PausePanel", "ui": {"type": "panel"}, "children": [)" +
           button("Resume", "Canvas", "PauseMenu.ResumePlease") + "," +
           button("Restart", "Canvas", "PauseMenu.OnRestart") + "," +
           button("Menu", "Canvas", "PauseMenu.GotoMainmenu") + R"(]},
                  {"name": "LevelEnd", "ui": {"type": "panel"}, "children": [)" +
           button("Next", "Canvas", "PauseMenu.GoToNextLevel", "12") + "]}," +
           button("Pause", "Canvas", "PauseMenu.PausePlease") + R"(]},
              {"name": "Clock", "behaviours": [{"type": "Clock"}]},
              {"name": "Rock", "position": [0, 10], "body": {"type": "dynamic"}, "collider": {}})" +
           (extra.empty() ? "" : "," + extra) + "]";
}

// The order is the numbering: main menu 0, back scenes 1 to 3, level select 4, loading 5, levels 6
// to 12. Inserting a scene moves all the later ones.
void addGame(testing_support::TestWorld& w) {
    w.addScene(mainMenuScene());
    w.addScene(backScene("GoToMainMenu", "GotoMainMenu"));
    w.addScene(backScene("GOTOMM", "GoToMainmenu"));
    w.addScene(backScene("GOTOMM", "GoToMainmenu"));
    w.addScene(levelSelectScene(""));
    w.addScene(loadingScene());
    for (int level = 6; level <= 12; ++level)
        w.addScene(levelScene(""));
}

} // namespace shell_test
