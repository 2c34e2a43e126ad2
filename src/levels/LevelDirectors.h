#pragma once

#include "platform/Registry.h"

namespace game {

// The directors of levels 2 to 18 and their class-wide item counters, which the level
// items raise. (Owned by the levels subsystem.)

class GMLevel2 final : public hp::Behaviour {
public:
    static inline int mangoCount = 0;
    static void describe(hp::ClassBuilder<GMLevel2>& c);
};

class GMLevel3 final : public hp::Behaviour {
public:
    static inline int waterFruitCount = 0;
    static void describe(hp::ClassBuilder<GMLevel3>& c);
};

class GMLevel4 final : public hp::Behaviour {
public:
    static inline float mashroomCount = 0;
    static void describe(hp::ClassBuilder<GMLevel4>& c);
};

class GMLevel5 final : public hp::Behaviour {
public:
    static inline float musterdCount = 0;
    static void describe(hp::ClassBuilder<GMLevel5>& c);
};

class GMLevel6 final : public hp::Behaviour {
public:
    static inline float pumpkinCount = 0;
    static void describe(hp::ClassBuilder<GMLevel6>& c);
};

class GMLevel7 final : public hp::Behaviour {
public:
    static inline float tealeave = 0;
    static void describe(hp::ClassBuilder<GMLevel7>& c);
};

class GMLevel8 final : public hp::Behaviour {
public:
    static inline float eggCount = 0;
    static void describe(hp::ClassBuilder<GMLevel8>& c);
};

class GMLevel9 final : public hp::Behaviour {
public:
    static inline float firefruitCount = 0;
    static void describe(hp::ClassBuilder<GMLevel9>& c);
};

class GMLevel10 final : public hp::Behaviour {
public:
    static inline float soapCount = 0;
    static void describe(hp::ClassBuilder<GMLevel10>& c);
};

class GMLevel11 final : public hp::Behaviour {
public:
    static inline float HoneyCount = 0;
    static void describe(hp::ClassBuilder<GMLevel11>& c);
};

class GMLevel12 final : public hp::Behaviour {
public:
    static inline float SandeshCount = 0;
    static void describe(hp::ClassBuilder<GMLevel12>& c);
};

class GMLevel13 final : public hp::Behaviour {
public:
    static inline float GrassCount = 0;
    static void describe(hp::ClassBuilder<GMLevel13>& c);
};

class GMLevel14 final : public hp::Behaviour {
public:
    static inline float NutCount = 0;
    static void describe(hp::ClassBuilder<GMLevel14>& c);
};

class GMLevel15 final : public hp::Behaviour {
public:
    static inline float BananaCount = 0;
    static void describe(hp::ClassBuilder<GMLevel15>& c);
};

class GMLevel16 final : public hp::Behaviour {
public:
    static inline float ShovelCount = 0;
    static void describe(hp::ClassBuilder<GMLevel16>& c);
};

class GMLevel17 final : public hp::Behaviour {
public:
    static inline float HoneyCount = 0;
    static void describe(hp::ClassBuilder<GMLevel17>& c);
};

class GMLevel18 final : public hp::Behaviour {
public:
    static inline float HoneyCount = 0;
    static void describe(hp::ClassBuilder<GMLevel18>& c);
};

} // namespace game
