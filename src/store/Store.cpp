/*
 * Runs the shop visit from the first tab to the ending. Buy methods generated from the catalogue
 * lead to purchase, which either charges the shared coin bank and raises the greed figure or turns
 * to refuse. Done weighs that figure with the saved answers about the cow and the horse, shows the
 * ending and returns to the main menu after a wait. Pictures, labels and purchase counts are all
 * indexed by catalogue row, so the three must stay in step.
 */
#include "store/Store.h"

#include "interface/PlaySound.h"
#include "levels/CountEvents.h"
#include "platform/base/SavedInts.h"
#include "platform/content/Translations.h"
#include "platform/objects/GameObject.h"
#include "shell/GameManagerSingleton.h"
#include "shell/Vocabulary.h"

#include <algorithm>
#include <charconv>

namespace game {

namespace {
// An element that is not bound is skipped, here and in the two panel helpers below.
void setVisible(const Store::UiRef& element, bool on) {
    if (hp::UiElement* ui = element.get()) ui->visible = on;
}
void showPanel(const hp::ObjectRef& panel) {
    if (hp::GameObject* o = panel.get()) o->setActive(true);
}
void hidePanel(const hp::ObjectRef& panel) {
    if (hp::GameObject* o = panel.get()) o->setActive(false);
}
} // namespace

void Store::start() {
    show(Category::Box);
}

// Rewritten each frame, so purchase changes the figure without touching the label.
void Store::update() {
    if (hp::UiElement* label = GreedCount.get()) label->text = greedText(GreedFactor);
}

void Store::purchase(const Good& good) {
    int& bank = GameManagerSingleton::coinsSell;
    // A balance equal to the price is not enough.
    if (bank <= good.price) return refuse();
    bank -= good.price;
    // The row is the distance from the start of the array, so good must be an element of
    // kCatalogue itself; a copy would give a meaningless index.
    ++bought_[static_cast<std::size_t>(&good - kCatalogue.data())];
    // Tested before adding, so one purchase may carry the figure past the cap.
    if (GreedFactor < kGreedCap) GreedFactor += good.greed;
    ++noticeSerial_; // an older notice's timer no longer counts
    hidePanel(refusedNotice);
    playSound(gameObject(), purchaseSound);
}

void Store::refuse() {
    playSound(gameObject(), refusedSound);
    // With no notice bound, the sound is the whole answer and no timer starts.
    if (!refusedNotice) return;
    showPanel(refusedNotice);
    // Two refusals one second apart take serials 1 and 2: the first timer wakes at 2.5 s, sees 2
    // and leaves the notice; the second hides it at 3.5 s.
    startSequence(hideNotice(++noticeSerial_));
}

// The serial is passed by value, so it keeps this refusal's number across the wait while
// noticeSerial_ moves on.
hp::Sequence Store::hideNotice(int refusal) {
    co_await hp::wait(kNoticeSeconds);
    // Only the latest refusal's notice goes; a newer one keeps it up its full time.
    if (refusal == noticeSerial_) hidePanel(refusedNotice);
}

void Store::show(Category category) {
    for (std::size_t row = 0; row < kRows; ++row)
        setVisible(images[row], kCatalogue[row].category == category);
    for (std::size_t row = 0; row < kRows; ++row)
        setVisible(texts[row], kCatalogue[row].category == category);
}

void Store::OnDoneClick() {
    // A copy of the figures at this press: a purchase made while the store is closing does not
    // alter the ending already recorded.
    Ending ending;
    ending.greed = GreedFactor;
    ending.cow = cowHelped(saved());
    ending.horse = horseHelped(saved());
    // Strictly below the limit: 59.75 with both friends helped is good, 60 is bad.
    ending.good = GreedFactor < kGoodEndingBelow && ending.cow && ending.horse;
    lastEnding = ending;
    if (!ending.good) explain(ending);
    showPanel(FinialCanvas);
    showPanel(ending.good ? TypeGood : TypeBad);
    // Every press starts its own; the first to end opens the menu.
    startSequence(closeStore());
}

// Called for a bad ending only, so with both friends helped greed must be the reason, and at least
// one reason applies.
void Store::explain(const Ending& ending) {
    static const std::string kNoReason;
    if (hp::UiElement* label = BadReason.get()) {
        const std::string& friends = !ending.cow && !ending.horse ? reasonFriends
                                     : !ending.cow                ? reasonCow
                                     : !ending.horse              ? reasonHorse
                                                                  : kNoReason;
        const bool greedy = ending.greed >= kGoodEndingBelow;
        // Each reason is a sentence of the catalogue: they are said one by one, then joined.
        if (greedy && !friends.empty())
            hp::setPhrase(*label, "%s %s", {friends, reasonGreed});
        else
            hp::setText(*label, greedy ? reasonGreed : friends);
    }
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < kRows; ++row)
        if (bought_[row] > 0 && images[row].get()) rows.push_back(row);
    // What weighed most on her greed leads.
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
        // Weight is greed per piece times pieces: four at 2.5 come before one at 6. Equal weights
        // keep catalogue order, as the sort is stable.
        return kCatalogue[a].greed * bought_[a] > kCatalogue[b].greed * bought_[b];
    });
    for (std::size_t slot = 0; slot < BoughtPictures.size(); ++slot) {
        hp::UiElement* picture = BoughtPictures[slot].get();
        if (!picture) continue;
        picture->visible = slot < rows.size();
        // The image can be read without a null test because rows took in only those whose picture
        // exists. Slots beyond the last row are hidden, and rows beyond the last slot are left
        // out.
        if (picture->visible) picture->image = images[rows[slot]].get()->image;
    }
    if (hp::UiElement* caption = BoughtCaption.get())
        hp::setText(*caption, rows.empty() ? boughtNone : boughtSome);
}

hp::Sequence Store::closeStore() {
    co_await hp::wait(kClosingSeconds);
    loadScene(scene::MainMenu);
}

std::string Store::greedText(float figure) {
    // Every increment is a multiple of 0.25, so the figure is exact in a float and its
    // shortest round-trip form is the plain decimal.
    char digits[32];
    auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits, figure, std::chars_format::fixed);
    // Reached when the digits do not fit, as for 1e38; the label then shows the percent sign
    // alone.
    if (ec != std::errc{}) return " % ";
    return std::string(digits, end) + " % ";
}

void Store::describe(hp::ClassBuilder<Store>& c) {
    // The row is captured by value, since the loop variable is gone by the time the accessor runs.
    for (std::size_t row = 0; row < kRows; ++row)
        c.field(imageField(kCatalogue[row]), [row](Store& s) -> UiRef& { return s.images[row]; });
    for (std::size_t row = 0; row < kRows; ++row)
        c.field(textField(kCatalogue[row]), [row](Store& s) -> UiRef& { return s.texts[row]; });
    c.field("FinialCanvas", &Store::FinialCanvas)
        .field("TypeGood", &Store::TypeGood)
        .field("TypeBad", &Store::TypeBad)
        .field("GreedCount", &Store::GreedCount)
        .field("purchaseSound", &Store::purchaseSound)
        .field("refusedSound", &Store::refusedSound)
        .field("refusedNotice", &Store::refusedNotice)
        .field("BadReason", &Store::BadReason)
        .field("reasonCow", &Store::reasonCow)
        .field("reasonHorse", &Store::reasonHorse)
        .field("reasonFriends", &Store::reasonFriends)
        .field("reasonGreed", &Store::reasonGreed)
        .field("BoughtPictures", &Store::BoughtPictures)
        .field("BoughtCaption", &Store::BoughtCaption)
        .field("boughtSome", &Store::boughtSome)
        .field("boughtNone", &Store::boughtNone);
    // Capturing by reference hands purchase the catalogue's own element, which its row arithmetic
    // needs.
    for (const Good& good : kCatalogue)
        c.method(std::string(good.buyMethod), [&good](Store& s) { s.purchase(good); });
    // The index is cast straight to Category, so kCategories must list the tabs in the enum's
    // order.
    for (std::size_t cat = 0; cat < kCategoryCount; ++cat)
        c.method(std::string(kCategories[cat].tab),
                 [cat](Store& s) { s.show(static_cast<Category>(cat)); });
    c.method("OnDoneClick", &Store::OnDoneClick).classState([] {
        // Both are static and outlast the store object, so they need a reset of their own; bought_
        // starts at zero with each new object.
        GreedFactor = 0;
        lastEnding.reset();
    });
}

} // namespace game
