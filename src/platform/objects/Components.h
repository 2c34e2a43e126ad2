#pragma once

#include "platform/base/Math.h"
#include "platform/base/Refs.h"

#include <cassert>
#include <string>
#include <string_view>
#include <vector>

class b2Body;
class b2Fixture;

namespace hp {

class GameObject;
class Behaviour;
struct ClassInfo;
struct MethodInfo;

struct Sprite {
    std::string image;
    Vec2 size{1, 1};
    Color tint;
    int order = 0;      // sorting order; depth breaks ties
    Vec2 textureOffset; // the main texture's offset, in texture widths
    Vec2 tiling{1, 1};  // texture repeats across the sprite
    bool flipX = false;
    bool visible = true;
};

class BoxCollider {
  public:
    Vec2 size{1, 1};
    Vec2 offset;
    bool trigger = false;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Changes the box in Box2D at once; what it touches and overlaps is found by the next
    // step. Assigning size or offset alone only takes effect when the body is next built.
    void resize(Vec2 newSize, Vec2 newOffset);
    GameObject& owner() const { return *owner_; }

  private:
    friend class GameObject;
    friend class Physics;
    GameObject* owner_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    std::uint64_t serial_ = 0;
    bool enabled_ = true;
};

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Force, Impulse };

class RigidBody {
  public:
    BodyType type = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    bool fixedRotation = true;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Force: applied over the next physics step (F * dt / m). Impulse: at once (J / m).
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);

  private:
    friend class GameObject;
    friend class Physics;
    GameObject* owner_ = nullptr;
};

struct AnimatorState {
    std::vector<std::pair<std::string, bool>> when;
    std::string image;
};

// Bool parameters choose the sprite's picture: the first state whose conditions all
// hold wins, otherwise the sprite's own image shows. A parameter is named once, for its
// id (a behaviour does it in start); every frame after that is an index.
class Animator {
  public:
    void setStates(std::vector<AnimatorState> states);
    const std::vector<AnimatorState>& states() const { return states_; }

    // The parameter's id, made on first use; ids stay valid for the animator's life.
    int parameter(std::string_view name);
    void setBool(int id, bool value) {
        assert(id >= 0 && static_cast<std::size_t>(id) < values_.size());
        values_[static_cast<std::size_t>(id)] = value;
    }
    bool getBool(int id) const {
        assert(id >= 0 && static_cast<std::size_t>(id) < values_.size());
        return values_[static_cast<std::size_t>(id)] != 0;
    }
    // By name, for tests and scripts: a lookup each call. An unknown name reads false.
    void setBool(std::string_view name, bool value) { setBool(parameter(name), value); }
    bool getBool(std::string_view name) const;
    const std::string* currentImage() const;

  private:
    struct Condition {
        int parameter;
        bool value;
    };
    std::vector<AnimatorState> states_;
    std::vector<std::vector<Condition>> conditions_; // each state's, by id
    std::vector<std::string> names_;
    std::vector<char> values_; // by id
};

class AudioSource {
  public:
    float volume = 1;
    void play(const SoundRef& sound);

  private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

struct Camera {
    float halfHeight = 5; // orthographic half-height in world units
    Color background{0.55f, 0.78f, 0.93f, 1};
};

// A small cosmetic burst the front end draws when the object appears.
struct ParticleBurst {
    int count = 12;
    Color color{1, 0.85f, 0.2f, 1};
    float speed = 2;
    float lifetime = 0.6f;
    float size = 0.12f;
};

// One call of a button: a method of a behaviour type on a target object, SetActive, or
// "Type.SetEnabled", which switches the target's behaviours of that type on or off.
struct ButtonCall {
    std::string targetPath;
    ObjectRef target;
    const ClassInfo* behaviour = nullptr; // null for SetActive
    const MethodInfo* method = nullptr;   // null for SetActive and SetEnabled
    bool setsEnabled = false;
    bool hasArg = false;
    int arg = 0;

    void invoke() const;
};

enum class UiKind { Canvas, Panel, Text, Image, Button };
enum class TextAlign { Left, Center, Right };

struct UiElement {
    UiKind kind = UiKind::Panel;
    Rect rect;               // reference pixels, relative to the parent element
    Color color{1, 1, 1, 0}; // background fill; transparent unless set
    std::string image;       // optional picture filling the rect
    bool visible = true;     // images and labels: drawn at all
    // Nine-slice: corners this many reference pixels square (in the picture's own units)
    // keep their size, edges and centre stretch. 0: the picture fills the rect as one.
    float slice = 0;
    // Images keep their picture's shape, centred in the rect, unless told to stretch.
    bool stretch = false;
    // Panels and images that draw something take the touches inside their rect, so nothing
    // beneath them hears them; false makes a decoration (a focus ring) see-through.
    bool blocksTouches = true;

    // text labels (and a button's caption)
    std::string text;
    // Tells apart two places where the same English must read differently in another
    // language (gettext's msgctxt); the text itself is the catalogue's key.
    std::string context;
    // Text the game puts together as it runs ("best 1:05"): `text` keeps it in English for
    // the game's own reading, and these say it in any language. `phrase` is the catalogue's
    // entry, with a "%s" (or "%1$s" where a language turns the order round) for each of
    // `phraseWords`, and each word is translated before it goes in. Empty: `text` is itself
    // the entry. Set both through hp::setPhrase, and plain text through hp::setText.
    std::string phrase;
    std::vector<std::string> phraseWords;
    float fontSize = 32;
    Color textColor{0.2f, 0.15f, 0.1f, 1};
    TextAlign align = TextAlign::Center;

    // images
    float fillAmount = 1; // 0..1, horizontal fill from the left

    // buttons
    std::vector<ButtonCall> onClick, onPress, onRelease;
    std::vector<std::string> keys; // key and gamepad names that press it
    bool pressed = false;

    int order = 0; // canvases: drawing order among canvases
};

} // namespace hp
