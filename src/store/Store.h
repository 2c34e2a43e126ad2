#pragma once

#include "platform/Components.h"
#include "platform/Refs.h"
#include "platform/Registry.h"
#include "platform/Sequence.h"
#include "store/Catalogue.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace game {

namespace store_detail {
using UiRef = hp::ComponentRef<hp::UiElement>;

// The picture and label of one catalogue row. Each row is its own base of the store, so
// that the field table can bind all sixty by member pointer from the catalogue.
template <std::size_t Row> struct Shelf {
    UiRef image;
    UiRef text;
};
template <class Rows> struct Shelves;
template <std::size_t... Row> struct Shelves<std::index_sequence<Row...>> : Shelf<Row>... {};
} // namespace store_detail

// The level-19 store: purchases from the coin bank, the greed figure, the category tabs
// and the ending. Pictures and labels are shown and hidden through UiElement::visible,
// panels through their object's active flag.
class Store final : public hp::Behaviour,
                    private store_detail::Shelves<std::make_index_sequence<kCatalogue.size()>> {
  public:
    using UiRef = store_detail::UiRef;
    static constexpr float kGreedCap = 95; // from here on purchases no longer add
    static constexpr float kGoodEndingBelow = 60;
    static constexpr float kClosingSeconds = 5;

    // The greed figure in percent, for the whole run of the application.
    static inline float GreedFactor = 0;

    hp::ObjectRef FinialCanvas;
    hp::ObjectRef TypeGood;
    hp::ObjectRef TypeBad;
    UiRef GreedCount;

    // What a shopper hears and sees: a purchase's sound, and for a refused one a sound and
    // a notice that goes again after a moment or with the next purchase. All optional.
    hp::SoundRef purchaseSound, refusedSound;
    hp::ObjectRef refusedNotice;
    static constexpr float kNoticeSeconds = 2.5f;

    void start() override;
    void update() override;

    void OnDoneClick();

    // The buttons of catalogue row Row and of category tab C.
    template <std::size_t Row> void buy() { purchase(kCatalogue[Row]); }
    template <std::size_t C> void tab() { show(static_cast<Category>(C)); }

    // "119.75 % ": the figure in its shortest decimal form.
    static std::string greedText(float figure);

    static void describe(hp::ClassBuilder<Store>& c);

  private:
    static constexpr std::size_t kRows = kCatalogue.size();
    struct Slots {
        std::array<UiRef Store::*, kRows> images;
        std::array<UiRef Store::*, kRows> texts;
    };
    static const Slots& slots();
    template <std::size_t... Row> static Slots makeSlots(std::index_sequence<Row...>);
    // The picture and the label of catalogue row `row`.
    UiRef& image(std::size_t row) { return this->*slots().images[row]; }
    UiRef& text(std::size_t row) { return this->*slots().texts[row]; }

    void purchase(const Good& good);
    void refuse();
    void play(const hp::SoundRef& sound);
    hp::Sequence hideNotice(int refusal);
    void show(Category category);
    hp::Sequence closeStore();

    int noticeSerial_ = 0;
};

} // namespace game
