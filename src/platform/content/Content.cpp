/*
 * Loads the game's data folder: game.json first, then templates and scenes, either all at once or
 * each when it is first asked for. load fills the lists of files and scene states; after that
 * scene() and findTemplate() drive parseListedScene and loadTemplate, which fill mutable caches
 * behind const methods. File text goes through parseJson, then parseObject turns each object into
 * a description and calls back into loadTemplate for the templates it names. Problems travel in a
 * Diagnostics handed down the calls; a first use without one ends in a single log line. There is
 * no locking, so calls that may fill the caches belong on one thread.
 */
#include "platform/content/Content.h"

#include "platform/base/Files.h"
#include "platform/base/JsonDepth.h"
#include "platform/base/JsonNumbers.h"
#include "platform/base/Log.h"
#include "platform/content/ContentKeys.h"
#include "platform/objects/Registry.h"

#include <algorithm>

namespace hp {

namespace fs = std::filesystem;

// Returns nothing only after it has reported why, so a caller can stop without adding a message of
// its own.
std::optional<Json> Content::parseJson(const std::string& text, const std::string& file,
                                       Diagnostics& d) {
    // Looked at on the raw text, so text that is flagged here never reaches the parser.
    if (auto where = jsonTooDeep(text)) {
        d.error(file, *where, "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return std::nullopt;
    }
    try {
        return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // Turn the byte offset into a line and column.
        std::size_t line = 1, column = 1;
        // The library counts bytes from 1, so the walk stops just before the offending one. For
        // "ab\ncd" with byte 5 it passes a, b, the newline and c, and ends at 2:2, which is d. The
        // second bound holds when the error is at the end of the input. Columns count bytes, not
        // characters.
        for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // The library's text opens with its exception id and its own position; both go, since the
        // position is given in "where". Without the phrase the whole text stays.
        if (auto at = what.find("syntax error"); at != std::string::npos) what = what.substr(at);
        d.error(file, std::to_string(line) + ":" + std::to_string(column),
                "does not parse: " + what);
        return std::nullopt;
    } catch (const Json::exception& e) {
        // Well-formed but unreadable, as a number too large for any type.
        d.error(file, "", std::string("does not parse: ") + e.what());
        return std::nullopt;
    }
}

// Leaves checkFiles_ and lazy_ false and the registry null: every art and sound name is accepted,
// and nothing is ever parsed from a file.
std::unique_ptr<Content> Content::fromScenes(std::vector<SceneDesc> scenes, Settings settings,
                                             std::filesystem::path dir) {
    auto c = std::make_unique<Content>();
    c->settings_ = std::move(settings);
    c->dir_ = std::move(dir);
    // A scene's index is its place in the list, whatever the caller had set.
    for (std::size_t i = 0; i < scenes.size(); ++i)
        scenes[i].index = static_cast<int>(i);
    c->scenes_ = std::move(scenes);
    // Ready from the start, so scene() never calls parseListedScene, which needs a registry.
    c->sceneState_.assign(c->scenes_.size(), SceneState::Ready);
    return c;
}

namespace {
// A file's problems as one log line: the first, and how many more.
std::string oneLine(const Diagnostics& d) {
    // Needs at least one problem, because front() of an empty list is undefined; both callers
    // check first. Three problems give the first one's text and " (and 2 more)".
    const std::string more =
        d.size() > 1 ? " (and " + std::to_string(d.size() - 1) + " more)" : std::string();
    return d.items().front().text() + more;
}
} // namespace

// Adds to `d` only when this call does the parsing. A scene already found broken gives null and no
// message.
const SceneDesc* Content::scene(int index, Diagnostics& d) const {
    // Tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= sceneCount()) return nullptr;
    const auto i = static_cast<std::size_t>(index);
    if (sceneState_[i] == SceneState::Listed) parseListedScene(i, &d);
    // The state is no longer Listed here, so the other overload only looks it up and does not
    // parse again.
    return scene(index);
}

// Throws std::out_of_range for an index outside the list, a negative one included. The name is
// empty where the entry in game.json was refused.
const std::string& Content::sceneFile(int index) const {
    return scenes_.at(static_cast<std::size_t>(index)).file;
}

// Null for an unknown name and for a broken template alike. The pointer stays good while other
// templates are added, since the map owns each one on the heap.
const Template* Content::findTemplate(std::string_view name) const {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    // After a full load the registry is gone, so nothing may be parsed from here. Asking
    // brokenTemplates_ first is what keeps the warning to one: loadTemplate would hand the stored
    // problems back on every call.
    if (!lazy_ || brokenTemplates_.count(name) > 0 || !hasTemplateFile(name)) return nullptr;
    Diagnostics d;
    const Template* t = loadTemplate(name, d);
    // The safe default: the template is not used; its problems are said once.
    if (!d.empty()) Log::warning(oneLine(d) + "; template '" + std::string(name) + "' not used");
    return t;
}

// A template of the same name is replaced and destroyed, and pointers to it handed out before die
// with it.
void Content::addTemplate(std::unique_ptr<Template> t) {
    std::string name = t->name;
    templates_[name] = std::move(t);
}

// Without file checks, as for content built by fromScenes, every name counts as present.
bool Content::hasSound(std::string_view name) const {
    return !checkFiles_ || sounds_.count(name) > 0;
}
bool Content::hasArt(std::string_view name) const {
    return !checkFiles_ || art_.count(name) > 0;
}

namespace {
void readSettings(const Json& j, Settings& s, Diagnostics& d, const std::string& file) {
    Keys k(j, d, file, "settings");
    if (!j.is_object()) return k.error("", "expected an object");
    if (auto* r = k.get("referenceResolution")) {
        // A screen's worth: a picture of that size must fit in memory to be drawn at all.
        auto side = [](const Json& v) {
            // isInt goes first, because get<int> throws on a value that is not a number.
            return isInt(v) && v.get<int>() >= kMinReferenceSide &&
                   v.get<int>() <= kMaxReferenceSide;
        };
        // Both sides are judged before either is stored, so [8, 720] leaves the default pair whole
        // instead of half changed. The size test also has to precede the indexing.
        if (!r->is_array() || r->size() != 2 || !side((*r)[0]) || !side((*r)[1]))
            k.error("referenceResolution", "expected [width, height] in pixels, each " +
                                               std::to_string(kMinReferenceSide) + " to " +
                                               std::to_string(kMaxReferenceSide));
        else {
            s.referenceWidth = (*r)[0].get<int>();
            s.referenceHeight = (*r)[1].get<int>();
        }
    }
    // A step of 0.5 lies outside the range, so it is reported and the earlier 0.02 is kept.
    k.number("physicsStep", s.physicsStep, 0.001f, 0.1f);
    k.vec2("gravity", s.gravity);
    k.number("maxFrameTime", s.maxFrameTime, 0.001f, 10);
    k.string("storePage", s.storePage);
    if (!s.storePage.empty() && !s.storePage.starts_with("https://"))
        k.error("storePage", "must be an https:// address");
    k.string("font", s.font);
    if (!s.font.empty() && !staysInsideFolder(s.font))
        k.error("font", "must be a path inside the content folder (no '..', not absolute)");
    k.string("pauseButton", s.pauseButton);
    // Copied whole and unread; asking for the key is also what keeps finish() from calling it
    // unknown.
    if (auto* fe = k.get("frontend")) s.extra = *fe;
    // Reports each key not asked for above, so a new setting has to be read before this line.
    k.finish();
}

// File names without their extension, from this folder only. coin.svg and coin.png give one name;
// the comparison is case-sensitive, so coin.PNG is passed over. A folder that cannot be opened
// gives an empty set, not an exception.
std::set<std::string, std::less<>> stems(const fs::path& dir,
                                         std::initializer_list<const char*> extensions) {
    std::set<std::string, std::less<>> names;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const auto ext = it->path().extension().string();
        for (const char* e : extensions)
            if (ext == e) names.insert(it->path().stem().string());
    }
    return names;
}
} // namespace

// Tries the cache, then the remembered failures, then the file. While the file is parsed its own
// templates come back through here, so the method is re-entered once for each level of use.
const Template* Content::loadTemplate(std::string_view name, Diagnostics& d) const {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    if (auto broken = brokenTemplates_.find(name); broken != brokenTemplates_.end()) {
        // Its user is broken with it.
        for (const Diagnostic& p : broken->second)
            d.error(p.file, p.where, p.message);
        return nullptr;
    }
    auto file = templateFiles_.find(name);
    // Silent on purpose of the split: the object parser reports a name that has no file.
    if (file == templateFiles_.end()) return nullptr;
    // A name still on the loading chain is being parsed further up the stack. With a, b on the
    // chain and a asked for again, the message reads "a uses b uses a"; templates that only lead
    // to the cycle are left out.
    if (auto at = std::find(templatesLoading_.begin(), templatesLoading_.end(), name);
        at != templatesLoading_.end()) {
        std::string chain;
        for (auto it = at; it != templatesLoading_.end(); ++it)
            chain += *it + " uses ";
        d.error("templates/" + *at + ".json", "template",
                "templates use each other in a cycle: " + chain + std::string(name));
        return nullptr;
    }
    // Must be on the chain before parseObject runs and off it afterwards, or a cycle would recurse
    // without end, or a later plain use would look like one.
    templatesLoading_.push_back(std::string(name));
    const std::string rel = "templates/" + std::string(name) + ".json";
    // Problems of this template alone: one parsed on first use is not used when it has any.
    Diagnostics own;
    std::unique_ptr<Template> loaded;
    if (const FileRead read = readFileChecked(file->second); read.status != FileRead::Status::Ok) {
        own.error(rel, "", cannotRead(read.reason));
    } else if (auto j = parseJson(read.text, rel, own)) {
        // Inner problems land in `own`, not `d`, so in a first-use load a template built on a
        // broken one counts as broken too.
        const TemplateLookup lookup = [&](std::string_view inner) {
            return loadTemplate(inner, own);
        };
        if (auto root = parseObject(*j, *registry_, *this, lookup, rel, "", own)) {
            loaded = std::make_unique<Template>();
            loaded->name = std::string(name);
            loaded->file = rel;
            loaded->root = std::move(*root);
        }
    }
    templatesLoading_.pop_back();
    // Handed on before the returns below. Copies of a problem the caller already has are dropped
    // by Diagnostics::error.
    for (const Diagnostic& p : own.items())
        d.error(p.file, p.where, p.message);
    // On first use any problem discards the template, even if an object came out of it. A full
    // load keeps that object, so its users are still checked against it.
    if (lazy_ && !own.empty()) {
        brokenTemplates_[std::string(name)] = own.items();
        return nullptr;
    }
    // Only a full load gets here empty-handed. Nothing is remembered, so the next user reads the
    // file again, and its repeated problems are dropped as duplicates.
    if (!loaded) return nullptr;
    const Template* result = loaded.get();
    templates_[std::string(name)] = std::move(loaded);
    return result;
}

// Appends to scene.roots without clearing them, so it is meant to run once for each scene. An
// object that fails is left out and the rest are still read.
void Content::parseSceneFile(SceneDesc& scene, Diagnostics& d) const {
    const FileRead read = readFileChecked(dir_ / scene.file);
    if (read.status != FileRead::Status::Ok) {
        // Filed under game.json, the file whose list names the missing scene.
        d.error("game.json", "scenes[" + std::to_string(scene.index) + "]",
                "scene file '" + scene.file + "' " + cannotRead(read.reason));
        return;
    }
    const auto j = parseJson(read.text, scene.file, d);
    if (!j) return;
    // Points into `j`, either at a bare list or at the value of "objects", so `j` has to live
    // until the loop is done.
    const Json* objects = &*j;
    if (j->is_object()) {
        Keys sk(*j, d, scene.file, "");
        sk.string("music", scene.music);
        if (!scene.music.empty() && !hasSound(scene.music))
            sk.error("music", "no sound named '" + scene.music + "' in content/sounds");
        objects = sk.get("objects");
        sk.finish();
    }
    if (!objects || !objects->is_array()) {
        d.error(scene.file, "", "expected a list of objects, or {\"objects\": [...]}");
        return;
    }
    // Template problems go to the scene's own collector, which makes a scene that uses a broken
    // template broken as well.
    const TemplateLookup lookup = [&](std::string_view name) { return loadTemplate(name, d); };
    for (auto& oj : *objects)
        if (auto o = parseObject(oj, *registry_, *this, lookup, scene.file, "", d))
            scene.roots.push_back(std::move(*o));
}

void Content::parseListedScene(std::size_t index, Diagnostics* d) const {
    SceneDesc& scene = scenes_[index];
    Diagnostics own;
    Diagnostics& to = d ? *d : own;
    // The caller's collector may already hold problems from game.json, so growth is what counts: 2
    // before and 3 after means broken.
    const std::size_t before = to.size();
    parseSceneFile(scene, to);
    const bool broken = to.size() > before;
    // Leaves Listed in both cases, so the file is read once and a warning is not repeated.
    sceneState_[index] = broken ? SceneState::Broken : SceneState::Ready;
    if (!broken || d) return;
    // The safe default: the game stays where it is, and says why once.
    Log::warning(oneLine(own) + "; scene " + std::to_string(index) + " not opened");
    scene.roots.clear();
}

// Never returns null: `d` tells whether the content is usable. When game.json cannot be read or
// parsed, the result has no scenes.
std::unique_ptr<Content> Content::load(const fs::path& dir, const Registry& registry,
                                       Diagnostics& d, Parse parse) {
    auto c = std::make_unique<Content>();
    c->dir_ = dir;
    c->checkFiles_ = true;
    c->registry_ = &registry;
    c->lazy_ = parse == Parse::OnFirstUse;
    // Gathered before any object is parsed, because the parser asks hasArt and hasSound as it
    // goes.
    c->art_ = stems(dir / "art", {".svg", ".png"});
    c->sounds_ = stems(dir / "sounds", {".wav", ".json"});
    // A full load is done with the registry when it returns.
    struct Done {
        Content& c;
        // Runs on the early returns too. It refers to the Content itself and not to the
        // unique_ptr, which may already have been moved from when this runs.
        ~Done() {
            if (!c.lazy_) c.registry_ = nullptr;
        }
    } done{*c};

    const std::string gameFile = "game.json";
    const FileRead gameText = readFileChecked(dir / gameFile);
    if (gameText.status != FileRead::Status::Ok) {
        d.error((dir / gameFile).string(), "", cannotRead(gameText.reason));
        return c;
    }
    const auto game = parseJson(gameText.text, gameFile, d);
    if (!game) return c;
    Keys gk(*game, d, gameFile, "");
    if (!game->is_object()) {
        gk.error("", "expected {\"settings\": ..., \"scenes\": [...]}");
        return c;
    }
    if (auto* s = gk.get("settings")) readSettings(*s, c->settings_, d, gameFile);

    // Templates parse on first use, so one may build on another; a loop is an error.
    std::error_code ec;
    // Collects names only. The map sorts them, so a full load goes by name and not by the folder's
    // order; a missing folder leaves no templates.
    for (auto it = fs::directory_iterator(dir / "templates", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json")
            c->templateFiles_[it->path().stem().string()] = it->path();
    if (!c->lazy_)
        for (auto& [name, file] : c->templateFiles_) {
            (void)file;
            // A template already loaded because another one uses it comes straight from the cache.
            c->loadTemplate(name, d);
        }

    const Json* scenes = gk.get("scenes");
    gk.finish();
    if (!scenes || !scenes->is_array() || scenes->empty()) {
        gk.error("scenes", "expected the list of scene files, main menu first");
        return c;
    }
    // A refused entry still takes its place, so later indices agree with game.json: in
    // ["menu.json", 5, "a.json"], a.json stays scene 2.
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        SceneDesc& scene = c->scenes_.emplace_back();
        c->sceneState_.push_back(SceneState::Ready);
        scene.index = static_cast<int>(i);
        if (!(*scenes)[i].is_string()) {
            d.error(gameFile, "scenes[" + std::to_string(i) + "]", "expected a scene file name");
            continue;
        }
        scene.file = (*scenes)[i].get<std::string>();
        if (!staysInsideFolder(scene.file)) {
            d.error(gameFile, "scenes[" + std::to_string(i) + "]",
                    "scene file '" + scene.file +
                        "' must be a path inside the content folder (no '..', not absolute)");
            // An empty file name is what the parse loop below skips.
            scene.file.clear();
            continue;
        }
        scene.name = fs::path(scene.file).stem().string();
        // Set only once the entry has passed, so a refused one is never opened later.
        if (c->lazy_) c->sceneState_.back() = SceneState::Listed;
    }
    // Parsed once all are listed: a scene may lay itself out by the list's length.
    if (!c->lazy_)
        for (SceneDesc& scene : c->scenes_)
            if (!scene.file.empty()) c->parseSceneFile(scene, d);
    // Needs the parsed roots of all scenes, which only a full load has by now.
    if (!c->lazy_) checkSceneIndices(*c, registry, d);
    return c;
}

} // namespace hp
