#pragma once

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"
#include "platform/objects/Registry.h"
#include "platform/objects/Sequence.h"
#include "store/Catalogue.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The level-19 store: purchases from the coin bank, the greed figure, the category tabs
// and the ending. Pictures and labels are shown and hidden through UiElement::visible,
// panels through their object's active flag.
class Store final : public hp::Behaviour {
  public:
    using UiRef = hp::ComponentRef<hp::UiElement>;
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

    // The bad ending says why, from these lines: a friend not helped (the cow, the horse,
    // or both), then taking too much. It shows what she did buy in the pictures, the
    // dearest to her greed first, and the caption says whether she bought anything.
    UiRef BadReason;
    std::string reasonCow, reasonHorse, reasonFriends, reasonGreed;
    std::vector<UiRef> BoughtPictures;
    UiRef BoughtCaption;
    std::string boughtSome, boughtNone;

    // What the last ending was decided from, for whoever reports on a run.
    struct Ending {
        bool good = false;
        float greed = 0;
        bool cow = false, horse = false;
    };
    static inline std::optional<Ending> lastEnding;

    void start() override;
    void update() override;

    void OnDoneClick();

    // "119.75 % ": the figure in its shortest decimal form.
    static std::string greedText(float figure);

    static void describe(hp::ClassBuilder<Store>& c);

  private:
    static constexpr std::size_t kRows = kCatalogue.size();
    // The picture and the label of each catalogue row, in catalogue order.
    std::array<UiRef, kRows> images;
    std::array<UiRef, kRows> texts;

    void purchase(const Good& good);
    void refuse();
    hp::Sequence hideNotice(int refusal);
    void show(Category category);
    void explain(const Ending& ending);
    hp::Sequence closeStore();

    int noticeSerial_ = 0;
    // Purchases of each row on this visit.
    std::array<int, kRows> bought_{};
};

} // namespace game
