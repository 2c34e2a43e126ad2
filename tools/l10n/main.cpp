// hp-l10n: the build's and the translators' tool for the game's text, on GNU gettext's own
// reader and writer of .po files (libgettextpo).
//
//   hp-l10n compile IN.po OUT.json       the translated messages, as the game reads them
//   hp-l10n extract CONTENT CODE.pot OUT.pot
//                                        every player-visible string of the scenes and
//                                        templates, then the code's (from xgettext), into
//                                        one template with file, line and object
#include <gettext-po.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

namespace {

// gettext's separator between a message's context and its id, as in a compiled .mo file.
constexpr char kContextEnd = '\x04';

int errors = 0;

void xerror(int severity, po_message_t, const char* file, size_t line, size_t column, int,
            const char* text) {
    std::cerr << (file ? file : "hp-l10n");
    if (file && line != static_cast<size_t>(-1)) std::cerr << ":" << line;
    if (file && column != static_cast<size_t>(-1) && column != 0) std::cerr << ":" << column;
    std::cerr << ": " << (severity == PO_SEVERITY_WARNING ? "warning: " : "error: ") << text
              << "\n";
    if (severity != PO_SEVERITY_WARNING) ++errors;
    // The library's contract: a fatal error does not return.
    if (severity == PO_SEVERITY_FATAL_ERROR) std::exit(1);
}

void xerror2(int severity, po_message_t m1, const char* f1, size_t l1, size_t c1, int multi1,
             const char* t1, po_message_t, const char* f2, size_t l2, size_t c2, int multi2,
             const char* t2) {
    xerror(severity == PO_SEVERITY_FATAL_ERROR ? PO_SEVERITY_ERROR : severity, m1, f1, l1, c1,
           multi1, t1);
    xerror(severity, nullptr, f2, l2, c2, multi2, t2);
}

const po_xerror_handler kHandler{xerror, xerror2};

po_file_t readPo(const std::string& file) {
    po_file_t po = po_file_read(file.c_str(), &kHandler);
    if (!po) std::cerr << file << ": error: cannot be read\n";
    return po;
}

int compile(const std::string& in, const std::string& out) {
    po_file_t po = readPo(in);
    if (!po || errors) return 1;
    Json messages = Json::object();
    std::string language;
    // The library hands out a copy of the header (declared const, allocated for us).
    if (char* header = const_cast<char*>(po_file_domain_header(po, nullptr))) {
        if (char* lang = po_header_field(header, "Language")) {
            language = lang;
            std::free(lang);
        }
        std::free(header);
    }
    po_message_iterator_t it = po_message_iterator(po, nullptr);
    int kept = 0, left = 0;
    while (po_message_t m = po_next_message(it)) {
        const std::string id = po_message_msgid(m);
        if (id.empty() || po_message_is_obsolete(m)) continue;
        const std::string str = po_message_msgstr(m) ? po_message_msgstr(m) : "";
        // A guess or an empty line is not a translation: the English shows instead.
        if (po_message_is_fuzzy(m) || str.empty()) {
            ++left;
            continue;
        }
        const char* ctx = po_message_msgctxt(m);
        messages[ctx ? std::string(ctx) + kContextEnd + id : id] = str;
        ++kept;
    }
    po_message_iterator_free(it);
    po_file_free(po);
    if (language.empty()) {
        std::cerr << in << ": error: the header names no Language\n";
        return 1;
    }
    const Json catalogue = {{"language", language}, {"messages", messages}};
    const fs::path tmp = out + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary);
        f << catalogue.dump() << "\n";
        if (!f) {
            std::cerr << out << ": error: cannot be written\n";
            return 1;
        }
    }
    std::error_code ec;
    fs::rename(tmp, out, ec);
    if (ec) {
        std::cerr << out << ": error: cannot be written (" << ec.message() << ")\n";
        return 1;
    }
    if (left > 0)
        std::cerr << in << ": " << kept << " messages, " << left << " not yet translated\n";
    return 0;
}

// Text with a letter in it: numbers and signs read the same in every language, and so do
// the "{level}" of a model a repeat fills in.
bool hasLetters(const std::string& s) {
    bool inName = false;
    for (unsigned char c : s) {
        if (c == '{' || c == '}')
            inName = c == '{';
        else if (!inName && (c >= 0x80 || std::isalpha(c)))
            return true;
    }
    return false;
}

// Behaviour fields that hold what a player reads (a string, or a list of them): the code
// puts them on a label whole, or as the pieces of a phrase it fills in.
const std::map<std::string, std::vector<std::string>> kTextFields = {
    {"DeviceHint", {"touch", "keys", "pad"}},
    {"Menu", {"noBrowserNote"}},
    {"LoadingTip", {"walkingTips", "stillTips", "houseTips"}},
    {"LevelRecord", {"bestPhrase", "newBestWord"}},
    {"LevelBests", {"bestPhrase"}},
    {"Store",
     {"reasonCow", "reasonHorse", "reasonFriends", "reasonGreed", "boughtSome", "boughtNone"}},
};

// A phrase the game fills in ("best %s"): gettext checks that its translation keeps the
// same "%s" directives (msgfmt --check).
bool isPhrase(const std::string& s) {
    for (size_t at = s.find('%'); at != std::string::npos; at = s.find('%', at + 1)) {
        size_t end = at + 1;
        while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end])))
            ++end;
        if (end > at + 1 && end < s.size() && s[end] == '$') ++end;
        if (end < s.size() && s[end] == 's') return true;
    }
    return false;
}

struct Entry {
    std::string context, id;
    std::vector<std::pair<std::string, size_t>> places; // file and line
    std::vector<std::string> objects;                   // "file: object path"
};

class Extractor {
  public:
    std::vector<Entry> entries;

    void file(const fs::path& path, const std::string& shown) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        raw_ = ss.str();
        cursor_ = 0;
        shown_ = shown;
        // In the file's own order, so that each string is found at its line.
        const Ordered j = Ordered::parse(raw_, nullptr, false, true);
        if (j.is_discarded()) {
            std::cerr << shown << ": error: not JSON (run honestpath --check)\n";
            ++errors;
            return;
        }
        walk(j, "");
    }

    // A template instance without a name of its own goes by its template's.
    void templateRoot(const std::string& templateName, const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        const Json j = Json::parse(in, nullptr, false, true);
        if (j.is_object() && j.contains("name") && j["name"].is_string())
            roots_[templateName] = j["name"].get<std::string>();
    }

    void add(const std::string& context, const std::string& id, const std::string& where,
             const std::string& file, size_t line) {
        if (!hasLetters(id)) return;
        const std::string key = context + kContextEnd + id;
        auto it = index_.find(key);
        if (it == index_.end()) {
            it = index_.emplace(key, entries.size()).first;
            entries.push_back({context, id, {}, {}});
        }
        Entry& e = entries[it->second];
        e.places.emplace_back(file, line);
        if (!where.empty()) e.objects.push_back(where);
    }

  private:
    std::string object(const std::string& path) const {
        return fs::path(shown_).stem().string() + ": " + path;
    }

    // The line of the string's next appearance in the file, or none (-1) when it is written
    // there with other escapes: file order is walk order, so a cursor finds each in turn.
    size_t lineOf(const std::string& s) {
        const std::string quoted = Json(s).dump();
        const size_t at = raw_.find(quoted, cursor_);
        if (at == std::string::npos) return static_cast<size_t>(-1);
        cursor_ = at + quoted.size();
        return static_cast<size_t>(
                   std::count(raw_.begin(), raw_.begin() + static_cast<long>(at), '\n')) +
               1;
    }

    void walk(const Ordered& j, const std::string& path) {
        if (j.is_array()) {
            for (const Ordered& v : j)
                walk(v, path);
            return;
        }
        if (!j.is_object()) return;
        std::string name;
        if (auto n = j.find("name"); n != j.end() && n->is_string())
            name = n->get<std::string>();
        else if (auto t = j.find("template"); t != j.end() && t->is_string())
            if (auto root = roots_.find(t->get<std::string>()); root != roots_.end())
                name = root->second;
        const std::string here = name.empty() ? path : path.empty() ? name : path + "/" + name;
        // In file order: a key's value is walked where the key stands.
        for (auto& [key, value] : j.items()) {
            if (key == "ui" && value.is_object()) {
                auto t = value.find("text");
                if (t != value.end() && t->is_string()) {
                    const std::string text = *t;
                    std::string ctx;
                    if (auto c = value.find("context"); c != value.end() && c->is_string())
                        ctx = *c;
                    add(ctx, text, object(here), shown_, lineOf(text));
                }
            } else if (key == "override" && value.is_object()) {
                // {"Card/Title": {keys}}: keys of the object at that path under this one.
                for (auto& [at, keys] : value.items())
                    walk(keys, here + "/" + at);
            } else if (key == "behaviours" && value.is_array()) {
                for (const Ordered& b : value) {
                    if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) continue;
                    auto fields = kTextFields.find(b["type"].get<std::string>());
                    if (fields == kTextFields.end()) continue;
                    for (auto& [field, v] : b.items()) {
                        if (std::find(fields->second.begin(), fields->second.end(), field) ==
                            fields->second.end())
                            continue;
                        const std::string where =
                            object(here) + " (" + fields->first + "." + field + ")";
                        if (v.is_string())
                            add("", v.get<std::string>(), where, shown_,
                                lineOf(v.get<std::string>()));
                        else if (v.is_array())
                            for (const Ordered& item : v)
                                if (item.is_string())
                                    add("", item.get<std::string>(), where, shown_,
                                        lineOf(item.get<std::string>()));
                    }
                }
            } else {
                walk(value, here);
            }
        }
    }

    std::map<std::string, size_t> index_;
    std::map<std::string, std::string> roots_; // template name: its root object's name
    std::string raw_, shown_;
    size_t cursor_ = 0;
};

std::vector<fs::path> jsonFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The scene list's order, so the template reads as the game plays.
std::vector<fs::path> sceneFiles(const fs::path& content) {
    std::vector<fs::path> out;
    std::ifstream in(content / "game.json", std::ios::binary);
    const Json game = Json::parse(in, nullptr, false, true);
    if (game.is_object() && game.contains("scenes") && game["scenes"].is_array())
        for (const Json& s : game["scenes"])
            if (s.is_string()) out.push_back(content / s.get<std::string>());
    for (const fs::path& p : jsonFiles(content / "scenes"))
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    return out;
}

int extract(const std::string& content, const std::string& codePot, const std::string& out) {
    Extractor x;
    // References are written from the repository's root, where the template lives two
    // folders below.
    const fs::path root = fs::path(content).filename();
    for (const fs::path& p : jsonFiles(fs::path(content) / "templates"))
        x.templateRoot(p.stem().string(), p);
    for (const fs::path& p : sceneFiles(content))
        x.file(p, (root / fs::relative(p, content)).generic_string());
    for (const fs::path& p : jsonFiles(fs::path(content) / "templates"))
        x.file(p, (root / fs::relative(p, content)).generic_string());

    po_file_t code = readPo(codePot);
    if (!code || errors) return 1;
    po_message_iterator_t cit = po_message_iterator(code, nullptr);
    while (po_message_t m = po_next_message(cit)) {
        const std::string id = po_message_msgid(m);
        if (id.empty()) continue;
        const char* ctx = po_message_msgctxt(m);
        // The library joins the comments into a string of its own for us to free; with none
        // it hands back its static "".
        std::string note;
        if (const char* comments = po_message_extracted_comments(m); comments && *comments) {
            note = comments;
            std::free(const_cast<char*>(comments));
        }
        note = note.substr(0, note.find_last_not_of('\n') + 1);
        for (int i = 0; po_filepos_t fp = po_message_filepos(m, i); ++i)
            x.add(ctx ? ctx : "", id, i == 0 ? note : "", po_filepos_file(fp),
                  po_filepos_start_line(fp));
    }
    po_message_iterator_free(cit);
    po_file_free(code);

    po_file_t pot = po_file_create();
    po_message_iterator_t it = po_message_iterator(pot, nullptr);
    po_message_t header = po_message_create();
    po_message_set_msgid(header, "");
    po_message_set_msgstr(header, "Project-Id-Version: honestpath\n"
                                  "Report-Msgid-Bugs-To: \n"
                                  "Language: \n"
                                  "MIME-Version: 1.0\n"
                                  "Content-Type: text/plain; charset=UTF-8\n"
                                  "Content-Transfer-Encoding: 8bit\n");
    po_message_set_comments(header,
                            "The words of Honest Path, as players read them.\n"
                            "Names keep their meaning: Tara is the girl, Old Bear the bear.\n");
    po_message_set_fuzzy(header, 1);
    po_message_insert(it, header);
    for (const Entry& e : x.entries) {
        po_message_t m = po_message_create();
        if (!e.context.empty()) po_message_set_msgctxt(m, e.context.c_str());
        po_message_set_msgid(m, e.id.c_str());
        if (isPhrase(e.id)) po_message_set_format(m, "c-format", 1);
        po_message_set_msgstr(m, "");
        for (auto& [file, line] : e.places)
            po_message_add_filepos(m, file.c_str(), line);
        std::string objects;
        // A string used everywhere ("Main menu") names a few of its places, not all.
        const size_t shown = std::min<size_t>(e.objects.size(), 4);
        for (size_t i = 0; i < shown; ++i)
            objects += e.objects[i] + "\n";
        if (e.objects.size() > shown)
            objects += "and " + std::to_string(e.objects.size() - shown) + " more\n";
        if (!objects.empty()) po_message_set_extracted_comments(m, objects.c_str());
        po_message_insert(it, m);
    }
    po_message_iterator_free(it);
    po_file_t written = po_file_write(pot, out.c_str(), &kHandler);
    po_file_free(pot);
    if (!written || errors) return 1;
    std::cout << out << ": " << x.entries.size() << " messages\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 3 && a[0] == "compile") return compile(a[1], a[2]);
    if (a.size() == 4 && a[0] == "extract") return extract(a[1], a[2], a[3]);
    std::cerr << "usage: hp-l10n compile IN.po OUT.json\n"
                 "       hp-l10n extract CONTENT-DIR CODE.pot OUT.pot\n";
    return 2;
}
