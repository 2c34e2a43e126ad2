/*
 * Picks one of three texts by the last device used and puts it on the object's interface element,
 * at start and again every frame.
 */
#include "interface/DeviceHint.h"

#include "platform/content/Translations.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"
#include "platform/world/Input.h"

namespace game {

void DeviceHint::show() {
    hp::UiElement* ui = gameObject().ui();
    if (!ui) return;
    using Device = hp::Input::Device;
    const Device d = engine().input().lastDevice();
    // A device that is neither keys nor pad gets the touch text.
    const std::string& text = d == Device::Keys ? keys : d == Device::Pad ? pad : touch;
    if (words.empty()) {
        // Written only when it differs, since this runs every frame.
        if (ui->text != text) ui->text = text;
    } else if (ui->phrase != text || ui->phraseWords != words) {
        // The test above compares the phrase and its words, not the displayed text, which may be a
        // translation.
        hp::setPhrase(*ui, text, words);
    }
    // A button keeps its face; a label with nothing to say for this device goes away.
    if (ui->kind == hp::UiKind::Text) ui->visible = !text.empty();
}

void DeviceHint::describe(hp::ClassBuilder<DeviceHint>& c) {
    c.field("touch", &DeviceHint::touch)
        .field("keys", &DeviceHint::keys)
        .field("pad", &DeviceHint::pad)
        .field("words", &DeviceHint::words);
}

} // namespace game
