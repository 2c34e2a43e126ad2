// What the shell and the store cost per frame: the coin bank's label and save, and the
// store's greed label and a tab switch over its sixty pictures and labels.

#include "TestWorld.h"

#include "platform/objects/Registry.h"
#include "shell/GameManagerSingleton.h"
#include "store/Catalogue.h"
#include "store/Store.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string storeScene() {
    std::string fields, shelf;
    for (const game::Good& g : game::kCatalogue)
        for (const std::string& name : {game::imageField(g), game::textField(g)}) {
            fields += R"(, ")" + name + R"(": "Store/)" + name + "\"";
            shelf += R"(, {"name": ")" + name + R"(", "ui": {"type": "text"}})";
        }
    return R"([{"name": "Store", "ui": {"type": "canvas"},
               "behaviours": [{"type": "Store", "GreedCount": "Store/Greed")" +
           fields + R"(}],
               "children": [{"name": "Greed", "ui": {"type": "text"}})" +
           shelf + R"(]},
              {"name": "Bank", "behaviours": [{"type": "GameManagerSingleton", "coinText": "Bank/Label"}],
               "children": [{"name": "Label", "ui": {"type": "text"}}]}])";
}

// One frame of the store screen with its coin bank: both labels, the saved balance.
void BM_StoreScreenFrame(benchmark::State& state) {
    testing_support::TestWorld w;
    w.addScene(storeScene());
    w.start();
    w.frames(1);
    for (auto _ : state) {
        ++game::GameManagerSingleton::coinsSell;
        w.frames(1);
    }
}
BENCHMARK(BM_StoreScreenFrame);

void BM_StoreTabSwitch(benchmark::State& state) {
    testing_support::TestWorld w;
    w.addScene(storeScene());
    w.start();
    w.frames(1);
    game::Store& store = w.behaviour<game::Store>("Store");
    const hp::MethodInfo* soap = store.classInfo().method("OnSoapPressed");
    const hp::MethodInfo* box = store.classInfo().method("OnBoxPressed");
    for (auto _ : state) {
        soap->call(store, 0);
        box->call(store, 0);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_StoreTabSwitch);

void BM_GreedText(benchmark::State& state) {
    float figure = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::Store::greedText(figure));
        figure = figure >= 119.75f ? 0 : figure + 0.25f;
    }
}
BENCHMARK(BM_GreedText);

} // namespace

BENCHMARK_MAIN();
