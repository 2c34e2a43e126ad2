#include "app/CommandLine.h"

#include "app/BotRun.h"
#include "app/FrontEnd.h"
#include "app/Libraries.h"
#include "app/WindowModule.h"
#ifdef __EMSCRIPTEN__
#include "app/WebProbe.h"
#endif
#include "game/Registration.h"
#include "platform/content/Builder.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RunStats.h"
#include "platform/objects/Registry.h"
#include "platform/objects/Scene.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace app {

namespace fs = std::filesystem;

std::optional<int> parse(int argc, char** argv, Options& o) {
    CLI::App cli{"Honest Path: a side-scrolling adventure", "honestpath"};
    cli.set_version_flag("--version", std::string("honestpath ") + HP_VERSION);
    std::string scene;
    cli.add_option("--scene", scene, "Open this scene first: its index or its file's path");
    bool fullscreen = false, windowed = false;
    auto* fs = cli.add_flag("--fullscreen", fullscreen, "Start in fullscreen");
    cli.add_flag("--windowed", windowed, "Start in a window")->excludes(fs);
    cli.add_option("--save-dir", o.saveDir, "Folder for the save and settings files");
    cli.add_option("--content", o.contentDir, "Content folder (holding game.json)");
    cli.add_option("--seed", o.seed, "Seed of the random generator");
    cli.add_flag("--check", o.check, "Load every scene and template, report every problem, exit");
    cli.add_flag("--headless", o.headless, "Run without a window");
    cli.add_option("--frames", o.frames, "Stop after this many frames")
        ->check(CLI::Validator(
            [](const std::string& value) {
                int n = -1;
                return CLI::detail::lexical_cast(value, n) && n >= 0
                           ? std::string()
                           : std::string("expected a whole number of frames, 0 or more");
            },
            "FRAMES"));
    cli.add_option("--screenshot", o.screenshot,
                   "Draw offscreen and write a PNG after --frames frames");
    std::string size;
    cli.add_option("--size", size, "Size of the --screenshot picture, WxH (default 1280x720)");
    cli.add_option("--script", o.script, "Replay timed button presses from this file");
    cli.add_option("--lang", o.lang,
                   "Speak this language this run (en, bn, hi, es; settings keep the choice)");
    cli.add_flag("--stats", o.stats,
                 "At the end, print what the run cost: frame times, physics work, "
                 "heap allocations, memory, start-up");
    cli.add_flag("--bot", o.bot,
                 "Let the bot play from --scene on, printing a line per level it finishes");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = cli.exit(e);
        return status == 0 ? 0 : 2;
    }
    if (!scene.empty()) {
        o.sceneText = scene;
        // A number, signed or not, is an index: "-1" is an index out of range, not a file.
        const std::size_t digits = scene[0] == '-' ? 1 : 0;
        if (scene.size() == digits ||
            scene.find_first_not_of("0123456789", digits) != std::string::npos)
            o.scenePath = scene;
        else if (scene.size() - digits > 6)
            o.scene = -1; // beyond any scene list; the range check below says so
        else
            o.scene = std::stoi(scene);
    }
    if (!size.empty()) {
        char rest = 0;
        // Big enough for any display, small enough that the picture fits in memory.
        if (std::sscanf(size.c_str(), "%dx%d%c", &o.width, &o.height, &rest) != 2 || o.width < 16 ||
            o.height < 16 || o.width > 8192 || o.height > 8192) {
            std::cerr << "honestpath: --size " << size
                      << ": expected WIDTHxHEIGHT, each 16 to 8192, such as 1152x648\n";
            return 2;
        }
        if (o.screenshot.empty()) {
            std::cerr << "honestpath: --size sets the size of a --screenshot\n";
            return 2;
        }
    }
    if (fullscreen) o.fullscreen = true;
    if (windowed) o.fullscreen = false;
    if (o.bot && !o.script.empty()) {
        std::cerr << "honestpath: --bot and --script exclude each other\n";
        return 2;
    }
    if (o.headless && !o.screenshot.empty()) {
        std::cerr << "honestpath: --headless and --screenshot exclude each other\n";
        return 2;
    }
    return std::nullopt;
}

namespace {
Binary findBinary() {
#ifndef __linux__
    // Only Linux names a running program's file in /proc; elsewhere the content and the
    // front end are found by other means (a web page preloads them, see below).
    return {};
#else
    std::error_code ec;
    Binary b;
    b.path = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path rel = fs::relative(b.path, fs::weakly_canonical(HP_BUILD_DIR, ec), ec);
    b.inBuildFolder = !ec && !rel.empty() && *rel.begin() != "..";
    return b;
#endif
}
} // namespace

// The running program does not move: asked by the content, catalogue and module searches,
// it is looked up once.
Binary thisBinary() {
    static const Binary binary = findBinary();
    return binary;
}

std::optional<std::string> findContent(const Options& o, std::string& lookedAt) {
    if (!o.contentDir.empty()) return o.contentDir;
    std::error_code ec;
#ifdef HP_PACKED_CONTENT
    // Packed with the program (a web page's preloaded files): there is nowhere else.
    lookedAt = HP_PACKED_CONTENT;
    if (fs::exists(fs::path(HP_PACKED_CONTENT) / "game.json", ec)) return HP_PACKED_CONTENT;
    return std::nullopt;
#endif
    const Binary binary = thisBinary();
    const fs::path& exe = binary.path;
    // A game run from its build folder plays the checkout's content, as edited.
    if (binary.inBuildFolder) {
        lookedAt = HP_SOURCE_CONTENT;
        if (fs::exists(fs::path(HP_SOURCE_CONTENT) / "game.json", ec)) return HP_SOURCE_CONTENT;
        return std::nullopt;
    }
    // An installed game plays its installed content only, found beside its own binary
    // wherever the prefix, else where it was installed to: a broken install says so
    // rather than quietly playing some checkout's files.
    std::vector<fs::path> places;
    if (!exe.empty())
        places.push_back(exe.parent_path().parent_path() / HP_DATA_SUBDIR / "honestpath" /
                         "content");
    places.emplace_back(HP_INSTALLED_CONTENT);
    for (const fs::path& place : places) {
        if (!lookedAt.empty()) lookedAt += " and ";
        lookedAt += place.string();
        if (fs::exists(place / "game.json", ec)) return place.string();
    }
    return std::nullopt;
}

namespace {
// The index of the scene whose file is `path`, given from here or from the content folder.
std::optional<int> sceneByFile(const hp::Content& content, const fs::path& path) {
    std::error_code ec;
    const fs::path asGiven = fs::weakly_canonical(path, ec);
    const fs::path inContent = fs::weakly_canonical(content.dir() / path, ec);
    for (int i = 0; i < content.sceneCount(); ++i) {
        const fs::path file = fs::weakly_canonical(content.dir() / content.sceneFile(i), ec);
        if (!ec && (file == asGiven || file == inContent)) return i;
    }
    return std::nullopt;
}
} // namespace

int run(const Options& given) {
    Options o = given;
    hp::Registry registry;
    game::registerAll(registry);
    std::string lookedAt;
    const std::optional<std::string> found = findContent(o, lookedAt);
    if (!found) {
        std::cerr << "honestpath: no content folder (game.json): looked in " << lookedAt
                  << "; reinstall the game, or name the folder with --content DIR\n";
        return 2;
    }
    const std::string& dir = *found;
    hp::startupStep("content found");
    // The checkout's catalogues are compiled into the build folder; an installed game
    // keeps its own beside its content.
    if (o.catalogues.empty() && thisBinary().inBuildFolder) o.catalogues = HP_CATALOGUES;

    hp::Diagnostics diagnostics;
    // A game run parses each scene as it opens; the checker reads every file now.
    auto content = hp::Content::load(dir, registry, diagnostics,
                                     o.check ? hp::Content::Parse::Everything
                                             : hp::Content::Parse::OnFirstUse);
    hp::startupStep("content read");
    if (o.check) {
        // Build every scene and template too, so that one run reports every problem. A
        // game run skips it: a scene's problems are reported when it opens, and the tests
        // check every shipped scene this way.
        hp::Engine checker(*content, registry);
        checker.checkAll(diagnostics);
        registry.resetClassState();
        hp::Locale locale;
        locale.open(dir, o.catalogues, diagnostics);
    }
    if (!diagnostics.empty()) {
        std::cerr << "honestpath: problems in " << dir << ":\n";
        diagnostics.print(std::cerr);
        return 2;
    }
    if (!o.lang.empty()) {
        hp::Locale locale;
        hp::Diagnostics ignored; // --check reports them; a run goes on in English
        locale.open(dir, o.catalogues, ignored);
        if (!locale.find(o.lang)) {
            std::string codes;
            for (const hp::Language& l : locale.languages())
                codes += (codes.empty() ? "" : ", ") + l.code + " (" + l.name + ")";
            std::cerr << "honestpath: --lang " << o.lang << ": the game speaks " << codes << "\n";
            return 2;
        }
    }
    if (o.check) {
        const int warnings = checkTextFit(*content, registry, std::cerr, o.catalogues);
        if (warnings == hp::sdl::kUnusableFont) return 2;
        std::cout << "content ok: " << content->sceneCount() << " scenes, "
                  << content->templates().size() << " templates";
        if (warnings > 0)
            std::cout << ", " << warnings << (warnings == 1 ? " warning" : " warnings");
        std::cout << "\n";
        return 0;
    }
    if (!o.scenePath.empty()) {
        const std::optional<int> index = sceneByFile(*content, o.scenePath);
        if (!index) {
            std::cerr << "honestpath: --scene " << o.scenePath
                      << ": not a scene file that game.json lists\n";
            return 2;
        }
        o.scene = *index;
    }
    if (o.scene < 0 || o.scene >= content->sceneCount()) {
        std::cerr << "honestpath: --scene "
                  << (o.sceneText.empty() ? std::to_string(o.scene) : o.sceneText)
                  << ": no such scene; the game has scenes 0 to " << content->sceneCount() - 1
                  << "\n";
        return 2;
    }
    // The first scene is held to a clean start, its fields checked as --check checks them;
    // a later one found broken is logged and not opened.
    if (const hp::SceneDesc* first = content->scene(o.scene, diagnostics);
        first && diagnostics.empty()) {
        hp::Engine checker(*content, registry);
        hp::Scene scratch(checker, o.scene, first->name);
        hp::Builder::buildScene(scratch, *first, &diagnostics);
        scratch.close();
        registry.resetClassState();
    }
    if (!content->scene(o.scene) || !diagnostics.empty()) {
        std::cerr << "honestpath: problems in " << dir << ":\n";
        diagnostics.print(std::cerr);
        return 2;
    }
    hp::startupStep("the first scene checked");
    std::optional<BotRun> bot;
    hp::FrameHook hook;
    if (o.bot) {
        bot.emplace(o.seed, std::cout);
        hook = [&bot](hp::Engine& engine) { return bot->step(engine); };
    }
#ifdef __EMSCRIPTEN__
    hook = [inner = std::move(hook)](hp::Engine& engine) {
        watchForPage(engine);
        return inner ? inner(engine) : true;
    };
#endif
    // What follows the last frame, said whether the process ends at once or returns.
    const auto afterwards = [&](int status) {
        // Ends the block the front end printed.
        if (o.stats && status == 0) printLibraries(std::cout);
        if (bot) bot->stop("the run ended");
    };
#ifndef __EMSCRIPTEN__
    // A page's module lives on after its main loop, so it never ends this way.
    if (o.endsProcess)
        o.endProcess = [&afterwards](int status) {
            afterwards(status);
            std::cout.flush();
            std::cerr.flush();
            std::fflush(nullptr);
            std::_Exit(status);
        };
#endif
    const int status = o.headless ? runHeadless(o, *content, registry, hook)
                                  : openWindow(o, *content, registry, hook);
    afterwards(status);
    return status;
}

} // namespace app
