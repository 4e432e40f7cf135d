// The shipped kitchen against the shipped inventory: whatever a recipe, mill, press, stove or grill makes
// has an edible slot in the food tab, and what a stove or grill leaves on its pan waits there held.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json templateFile(const std::string &name)
{
	std::ifstream in(fs::path(SUNFIELD_SOURCE_DIR) / "content/templates" / (name + ".json"));
	return json::parse(in);
}

// Calls `visit` with every component of the given type anywhere in an object tree.
void eachComponent(const json &node, const std::string &type, const std::function<void(const json &)> &visit)
{
	for(const json &component : node.value("components", json::array()))
		if(component.contains(type))
			visit(component[type]);
	for(const json &child : node.value("children", json::array()))
		eachComponent(child, type, visit);
}

TEST(KitchenContent, EveryProductHasAnEdibleFoodSlotAndCookedItemsWaitHeld)
{
	std::set<std::string> products;
	const json screen = templateFile("kitchen_screen");
	eachComponent(screen, "Ashpazii",
	              [&](const json &c) { products.insert(c["EsmeQaza"].get<std::string>()); });
	eachComponent(screen, "AsiabKon",
	              [&](const json &c) { products.insert(c["EsmArd"].get<std::string>()); });
	eachComponent(screen, "PastilSaz",
	              [&](const json &c) { products.insert(c["EsmMahsol"].get<std::string>()); });

	std::set<std::string> cooked;
	const json room = templateFile("kitchen");
	for(const char *stove : {"Cooking", "CookingTech"})
		eachComponent(room, stove, [&](const json &c) {
			for(const json &t : c["Qazaha"])
				cooked.insert(t.get<std::string>());
		});
	eachComponent(room, "goshtPazi",
	              [&](const json &c) { cooked.insert(c["GoshtPokhte"].get<std::string>()); });
	ASSERT_FALSE(cooked.empty());
	for(const std::string &name : cooked) {
		const json item = templateFile(name);
		int held = 0;
		eachComponent(item, "ItemMove", [&](const json &c) {
			products.insert(c["SaveName"].get<std::string>());
			held += c.value("enabled", true) ? 0 : 1;
		});
		eachComponent(item, "BoxCollider", [&](const json &c) { held += c.value("enabled", true) ? 0 : 1; });
		EXPECT_EQ(held, 2) << name << ": its ItemMove and BoxCollider should start disabled";
	}

	std::set<std::string> edible;
	eachComponent(templateFile("inventory"), "selectItems", [&](const json &c) {
		if(c.value("foodMood", false))
			edible.insert(c["saveTedad"].get<std::string>());
	});
	std::set<std::string> listed;
	eachComponent(templateFile("inventory"), "InventorySlots", [&](const json &c) {
		for(const json &key : c["FoodNames"])
			listed.insert(key.get<std::string>());
	});
	for(const std::string &product : products) {
		EXPECT_TRUE(edible.count(product)) << product << " has no edible slot";
		EXPECT_TRUE(listed.count(product)) << product << " is not in the food tab's list";
	}
}

// A page tab the focus can walk onto must choose its page as it arrives, as the keys and the gamepad expect.
TEST(KitchenContent, EveryPageTabOfTheForgeBenchAndKitchenIsATab)
{
	for(const char *screen : {"forge_screen", "crafting_menu", "kitchen_screen"}) {
		std::function<void(const json &)> visit = [&](const json &node) {
			bool pageTab = false, tab = false;
			for(const json &component : node.value("components", json::array())) {
				pageTab = pageTab || component.contains("changecraft");
				if(component.contains("Button"))
					tab = component["Button"].value("tab", false);
			}
			EXPECT_TRUE(!pageTab || tab) << screen << ": " << node.value("name", "") << " is not a tab";
			for(const json &child : node.value("children", json::array()))
				visit(child);
		};
		visit(templateFile(screen));
	}
}

} // namespace
