#include "platform/sdl/TextFit.h"

#include "platform/Builder.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Translations.h"
#include "platform/sdl/Text.h"

#include <cmath>

namespace hp::sdl {

namespace {

// A pixel of slack: rects are laid out in whole pixels, glyph edges are not.
constexpr int kSlack = 1;

void checkScene(const Scene& scene, const std::string& file, Fonts& fonts,
                const LabelLanguage& lang, std::vector<std::string>& out) {
    for (const auto& o : scene.objects()) {
        const UiElement* ui = o->ui();
        if (!ui || ui->text.empty() || ui->kind == UiKind::Canvas) continue;
        const int w = static_cast<int>(std::lround(ui->rect.w)),
                  h = static_cast<int>(std::lround(ui->rect.h));
        if (w <= 0 || h <= 0) continue;
        const std::string& text =
            lang.words ? lang.words->translate(ui->text, ui->context) : ui->text;
        const bool translated = &text != &ui->text;
        const TextLayout t = layoutText(translated && lang.fonts ? *lang.fonts : fonts,
                                        static_cast<int>(std::lround(ui->fontSize)), text, w);
        std::string problem;
        if (t.width > w + kSlack)
            problem = "is " + std::to_string(t.width) + " px wide";
        else if (t.height > h + kSlack)
            problem =
                "needs " + std::to_string(t.count) + " lines, " + std::to_string(t.height) + " px";
        if (problem.empty()) continue;
        out.push_back(file + ": " + o->path() + (lang.code.empty() ? "" : " [" + lang.code + "]") +
                      ": the text \"" + text + "\" " + problem + " at size " +
                      std::to_string(static_cast<int>(ui->fontSize)) + ", its rect is " +
                      std::to_string(w) + "x" + std::to_string(h));
    }
}

} // namespace

std::vector<std::string> textThatDoesNotFit(Engine& engine, Fonts& fonts,
                                            const LabelLanguage& language) {
    std::vector<std::string> out;
    const Content& content = engine.content();
    for (int i = 0; i < content.sceneCount(); ++i) {
        Scene scratch(engine, i, content.scene(i)->name);
        Builder::buildScene(scratch, *content.scene(i), nullptr);
        checkScene(scratch, content.scene(i)->file, fonts, language, out);
        scratch.close();
    }
    for (const auto& [name, tmpl] : content.templates()) {
        Scene scratch(engine, -1, "templates");
        Builder::buildTemplate(scratch, *tmpl, nullptr);
        checkScene(scratch, "templates/" + name + ".json", fonts, language, out);
        scratch.close();
    }
    return out;
}

} // namespace hp::sdl
