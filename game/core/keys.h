#pragma once
// Saved keys that more than one subsystem reads or writes, each spelled once. A subsystem's own keys
// are in its keys.h; tests spell the literal keys, so a misspelt entry here fails them.

namespace game::core_keys {

// Money, experience and level.
inline constexpr const char *kCoin = "Coin";   // int: the player's money
inline constexpr const char *kXp = "xp";       // int: experience towards the next level
inline constexpr const char *kLevel = "level"; // int: the player's level
inline constexpr const char *kPoint = "point"; // int: unspent skill points
inline constexpr const char *kRoh = "roh";     // int: collected souls

// Day and clock.
inline constexpr const char *kDay = "Day";                 // int: the day counter, 0 in a new game
inline constexpr const char *kHours = "Hours";             // int: clock hour 0-23
inline constexpr const char *kMins = "Mins";               // int: clock minute 0-59
inline constexpr const char *kClockStarted = "avalinSaat"; // int flag: the clock has ever run

// Scenes and language.
inline constexpr const char *kLevelName = "LevelName";  // string: the last playable scene entered
inline constexpr const char *kLanguage = "Zabane Bazi"; // string: "English", "Farsi" or "" before a choice
inline constexpr const char *kEnglish = "English";      // the value of kLanguage for English
inline constexpr const char *kFarsi = "Farsi";          // the value of kLanguage for Persian

// The player's meters (floats; note the lower-case f of "Curfood").
inline constexpr const char *kCurHealth = "CurHealth";
inline constexpr const char *kCurWater = "CurWater";
inline constexpr const char *kCurFood = "Curfood";
inline constexpr const char *kCurEnergy = "CurEnergy";
inline constexpr const char *kRespawned = "ZendeSho"; // int flag: start the next scene with full meters

// Sickness.
inline constexpr const char *kCronaDay = "CronaDay"; // int: the day a bat made the player sick, 0 when cured
inline constexpr const char *kVaxan = "Vaxan";       // int flag: vaccinated

// Saved positions (floats) and what they belong to.
inline constexpr const char *kHorse = "Horse";               // int flag: the horse was bought
inline constexpr const char *kHorseX = "AsbX";               // the horse's x
inline constexpr const char *kHorseY = "AsbY";               // the horse's y
inline constexpr const char *kDog = "Hapo";                  // int flag: the dog was bought
inline constexpr const char *kDogDead = "Hapo Dead";         // int flag: the dog lies dead
inline constexpr const char *kDogX = "HapoX";                // the dog's x
inline constexpr const char *kDogY = "HapoY";                // the dog's y
inline constexpr const char *kSnowRide = "Sortme";           // int flag: the ice land's ride was bought
inline constexpr const char *kSnowRideX = "SortX";           // the ice land's ride's x
inline constexpr const char *kSnowRideY = "SortY";           // the ice land's ride's y
inline constexpr const char *kSnowManColor = "SnowManColor"; // int: the snowman's colour index

// Tool and clothes levels (0 = not owned), written by crafting and read by the player's gear.
inline constexpr const char *kTabar = "tabar";   // the axe
inline constexpr const char *kKolang = "kolang"; // the pickaxe
inline constexpr const char *kSelah = "selah";   // the sword
inline constexpr const char *kLebas = "lebas";   // the clothes
inline constexpr const char *kKafsh = "kafsh";   // the shoes

// Item counts that the player's purchases spend.
inline constexpr const char *kIronIngots = "shmsh-ahn";
inline constexpr const char *kGoldIngots = "shmsh-tala";
inline constexpr const char *kDiamonds = "almas";
inline constexpr const char *kIridiumIngots = "shmsh-Iradium";

// Bosses: written when one dies, read by the boss gates and the plate lock.
inline constexpr const char *kMarBoss = "MarBoss"; // int flag: the snake boss is dead

// Building materials, spent by crafting and by the house and its decorations, sold at the shop.
inline constexpr const char *kChoob = "choob";       // wood carried
inline constexpr const char *kSang = "sang";         // stone carried
inline constexpr const char *kPost = "post";         // hides carried
inline constexpr const char *kBarg = "barg";         // leaves carried
inline constexpr const char *kPashm = "pashm";       // wool carried
inline constexpr const char *kGolabi = "golabi";     // pears carried
inline constexpr const char *kPinkFrut = "pinkFrut"; // pink fruit carried

// The fish pond's level, 0 while there is none: the fishing writes it, the shop's egg lock reads it.
inline constexpr const char *kFishPool = "FishPool";

// The house: the stage standing and the highest stage ordered (the courtship and the family read them).
inline constexpr const char *kHome = "Home";
inline constexpr const char *kNextHome = "NextHome";

// 1 once the tech furnace's upgrade stands: the forge's durations and the decorations' furnace swap.
inline constexpr const char *kKooreTech2 = "Koore Tech 2";

// The first-start gifts' default saved flag.
inline constexpr const char *kNewGameGifts = "NewGameGifts";

} // namespace game::core_keys
