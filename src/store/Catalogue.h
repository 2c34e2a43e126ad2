/*
 * Holds the store's goods in compile-time tables and derives field names from them. A Good carries
 * a Category, whose numeric value is the index into kCategories; imageField and textField join
 * that row's prefix with the grade. The enum and kCategories must therefore keep the same order.
 */
#pragma once

// What the store sells. Everything about an item (its button, its picture and label
// fields, the tab it belongs to) comes from its row here.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

// The values start at 0 and serve as array indexes, so a new category needs its own row in
// kCategories and a larger kCategoryCount.
enum class Category : int { Box, Soap, Ornaments, Towel, Oil, Dish };
inline constexpr std::size_t kCategoryCount = 6;
inline constexpr int kGrades = 5;

struct CategoryNames {
    std::string_view field; // Ornaments_Image1
    std::string_view tab;   // OnOrnamentPressed
};

inline constexpr std::array<CategoryNames, kCategoryCount> kCategories = {{
    {"Box", "OnBoxPressed"},
    {"Soap", "OnSoapPressed"},
    {"Ornaments", "OnOrnamentPressed"},
    {"Towel", "OnTowelPressed"},
    {"Oil", "OnOilPressed"},
    {"Dish", "OnDishPressed"},
}};

struct Good {
    Category category;
    int grade; // 1..5
    // Spelled out in each row because the names follow no single pattern: Dish grades 1 to 3
    // repeat the grade, as in BuyLevel2Dish2Pressed, while grades 4 and 5 do not.
    std::string_view buyMethod;
    int price;   // coins
    // Quarters are exact in binary floating point, so adding up values of this size brings no
    // rounding error.
    float greed; // percentage points, a multiple of 0.25
};

// The size is 6 * 5 = 30 rows. An extra row fails to compile, but a missing one compiles and
// leaves a zeroed Good at the end, with grade 0 and an empty buyMethod.
inline constexpr std::array<Good, kCategoryCount* kGrades> kCatalogue = {{
    {Category::Box, 1, "BuyLevel1BoxPressed", 100, 2},
    {Category::Box, 2, "BuyLevel2BoxPressed", 150, 3},
    {Category::Box, 3, "BuyLevel3BoxPressed", 200, 4},
    {Category::Box, 4, "BuyLevel4BoxPressed", 250, 5},
    {Category::Box, 5, "BuyLevel5BoxPressed", 300, 6},
    {Category::Soap, 1, "BuyLevel1SoapPressed", 50, 1},
    {Category::Soap, 2, "BuyLevel2SoapPressed", 75, 1.5f},
    {Category::Soap, 3, "BuyLevel3SoapPressed", 100, 2},
    {Category::Soap, 4, "BuyLevel4SoapPressed", 125, 0.25f},
    {Category::Soap, 5, "BuyLevel5SoapPressed", 150, 3},
    {Category::Ornaments, 1, "BuyLevel1OrnamentPressed", 150, 3},
    {Category::Ornaments, 2, "BuyLevel2OrnamentPressed", 250, 5},
    {Category::Ornaments, 3, "BuyLevel3OrnamentPressed", 350, 7},
    {Category::Ornaments, 4, "BuyLevel4OrnamentPressed", 500, 10},
    {Category::Ornaments, 5, "BuyLevel5OrnamentPressed", 1000, 25},
    {Category::Towel, 1, "BuyLevel1TowelPressed", 50, 2},
    {Category::Towel, 2, "BuyLevel2TowelPressed", 75, 3},
    {Category::Towel, 3, "BuyLevel3TowelPressed", 100, 4},
    {Category::Towel, 4, "BuyLevel4TowelPressed", 125, 5},
    {Category::Towel, 5, "BuyLevel5TowelPressed", 150, 6},
    {Category::Oil, 1, "BuyLevel1OilPressed", 100, 2},
    {Category::Oil, 2, "BuyLevel2OilPressed", 125, 3},
    {Category::Oil, 3, "BuyLevel3OilPressed", 150, 4},
    {Category::Oil, 4, "BuyLevel4OilPressed", 175, 5},
    {Category::Oil, 5, "BuyLevel5OilPressed", 200, 6},
    {Category::Dish, 1, "BuyLevel1Dish1Pressed", 250, 2},
    {Category::Dish, 2, "BuyLevel2Dish2Pressed", 300, 3},
    {Category::Dish, 3, "BuyLevel3Dish3Pressed", 350, 4},
    {Category::Dish, 4, "BuyLevel4DishPressed", 400, 5},
    {Category::Dish, 5, "BuyLevel5DishPressed", 450, 6},
}};

inline std::string imageField(const Good& g) {
    return std::string(kCategories[static_cast<std::size_t>(g.category)].field) + "_Image" +
           std::to_string(g.grade);
}
// Soap grade 3 gives Soap_text3, with a small t, unlike the capital in Soap_Image3.
inline std::string textField(const Good& g) {
    return std::string(kCategories[static_cast<std::size_t>(g.category)].field) + "_text" +
           std::to_string(g.grade);
}

} // namespace game
