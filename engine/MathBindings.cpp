// Lua bindings of the small value types: vectors, quaternions, colours and rectangles.
#include "engine/Format.h"
#include "engine/Math.h"
#include "binding/LuaEnv.h"
#include "engine/EngineModule.h"

namespace {
using namespace engine;

// Declared without a general body, so each vector type that uses it needs its own specialization;
// a type without one fails at link time.
template <class V>
std::string VecText(const V& v);
template <>
std::string VecText(const Vector2& v) { return "(" + FormatArg(v.x).ToString("F2") + ", " + FormatArg(v.y).ToString("F2") + ")"; }
template <>
std::string VecText(const Vector3& v) {
    // Components are formatted separately and joined with a comma and a space, the same layout as
    // the two-component version, so both vector types print alike in scripts.
    return "(" + FormatArg(v.x).ToString("F2") + ", " + FormatArg(v.y).ToString("F2") + ", " + FormatArg(v.z).ToString("F2") + ")";
}
}  // namespace

// Lua finds operators through metamethods, so a + b in a script reaches the __add lambda and from
// there the C++ operator. The __mul and __div handlers take the vector as first operand and the
// number as second. Lua consults __eq only for two values of the same basic type that are not
// already the same object, so comparing a vector with a number is false without reaching the
// lambda.
static void BindVector2Class() {
    lua::Class<Vector2>("Engine.Vector2")
        .Ctor<>()
        .Ctor<float, float>()
        .Field("x", &Vector2::x)
        .Field("y", &Vector2::y)
        .Property("magnitude", &Vector2::magnitude)
        .StaticProperty("zero", &Vector2::zero)
        .StaticProperty("one", &Vector2::one)
        .Meta("__add", [](const Vector2& a, const Vector2& b) { return a + b; })
        .Meta("__sub", [](const Vector2& a, const Vector2& b) { return a - b; })
        .Meta("__mul", [](const Vector2& a, float s) { return a * s; })
        .Meta("__div", [](const Vector2& a, float s) { return a / s; })
        .Meta("__eq", [](const Vector2& a, const Vector2& b) { return a == b; })
        .Meta("__tostring", &VecText<Vector2>);
}

// The two-number constructor is registered by itself because a C++ default argument is not part of
// the signature; it leaves z at 0. magnitude and normalized are computed on access and have no
// setter. Distance exists just here, as the length of the difference: (1, 1, 1) and (4, 5, 1)
// differ by (-3, -4, 0), which gives 5.
static void BindVector3Class() {
    lua::Class<Vector3>("Engine.Vector3")
        .Ctor<>()
        .Ctor<float, float>()
        .Ctor<float, float, float>()
        .Field("x", &Vector3::x)
        .Field("y", &Vector3::y)
        .Field("z", &Vector3::z)
        .Property("magnitude", &Vector3::magnitude)
        .Property("normalized", &Vector3::normalized)
        .StaticProperty("zero", &Vector3::zero)
        .StaticProperty("one", &Vector3::one)
        .Static("Dot", &Vector3::Dot)
        .Static("Cross", &Vector3::Cross)
        .Static("Scale", &Vector3::Scale)
        .Static("Distance", [](const Vector3& a, const Vector3& b) { return (a - b).magnitude(); })
        .Meta("__add", [](const Vector3& a, const Vector3& b) { return a + b; })
        .Meta("__sub", [](const Vector3& a, const Vector3& b) { return a - b; })
        .Meta("__unm", [](const Vector3& a) { return -a; })
        .Meta("__mul", [](const Vector3& a, float s) { return a * s; })
        .Meta("__div", [](const Vector3& a, float s) { return a / s; })
        .Meta("__eq", [](const Vector3& a, const Vector3& b) { return a == b; })
        .Meta("__tostring", &VecText<Vector3>);
}

// Carries data between scripts and the engine: component access and exact equality, with no
// arithmetic.
static void BindVector4Class() {
    lua::Class<Vector4>("Engine.Vector4")
        .Ctor<>()
        .Ctor<float, float, float, float>()
        .Field("x", &Vector4::x)
        .Field("y", &Vector4::y)
        .Field("z", &Vector4::z)
        .Field("w", &Vector4::w)
        .Meta("__eq", [](const Vector4& a, const Vector4& b) { return a == b; });
}

// Euler has two overloads, three numbers or one Vector3, and both end in the same C++ call, with
// angles in degrees. They are lambdas because the registered forms differ from the one C++
// function. Inverse is a member in C++ but a static for scripts, so it is called with the
// quaternion as argument. __mul combines two quaternions, the right one acting first.
static void BindQuaternionClass() {
    lua::Class<Quaternion>("Engine.Quaternion")
        .Ctor<>()
        .Ctor<float, float, float, float>()
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w)
        .Property("eulerAngles", &Quaternion::eulerAngles)
        .StaticProperty("identity", &Quaternion::identity)
        .Static("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
        .Static("Euler", [](const Vector3& e) { return Quaternion::Euler(e.x, e.y, e.z); })
        .Static("Inverse", [](const Quaternion& q) { return q.Inverse(); })
        .Meta("__mul", [](const Quaternion& a, const Quaternion& b) { return a * b; })
        .Meta("__eq", [](const Quaternion& a, const Quaternion& b) { return a == b; });
}

// The three-number constructor relies on the C++ default for alpha, giving an opaque colour. The
// default constructor is opaque black as well, while clear has alpha 0.
static void BindColorClass() {
    lua::Class<Color>("Engine.Color")
        .Ctor<>()
        .Ctor<float, float, float>()
        .Ctor<float, float, float, float>()
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a)
        .StaticProperty("white", &Color::white)
        .StaticProperty("black", &Color::black)
        .StaticProperty("clear", &Color::clear)
        .Meta("__eq", [](const Color& a, const Color& b) { return a == b; });
}

// The edges and the center are derived from the four stored fields and have no setter; a script
// moves or resizes a rectangle through x, y, width and height, and the edges follow on the next
// read.
static void BindRectClass() {
    lua::Class<Rect>("Engine.Rect")
        .Ctor<>()
        .Ctor<float, float, float, float>()
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height)
        .Property("xMin", &Rect::xMin)
        .Property("yMin", &Rect::yMin)
        .Property("xMax", &Rect::xMax)
        .Property("yMax", &Rect::yMax)
        .Property("center", &Rect::center)
        .Method("Contains", &Rect::Contains)
        .Meta("__eq", [](const Rect& a, const Rect& b) { return a == b; });
}

// The per-class functions are static, so this is their way out of the file: a value type added
// above stays unknown to Lua until it gets a call here.
void BindMathClasses() {
    BindVector2Class();
    BindVector3Class();
    BindVector4Class();
    BindQuaternionClass();
    BindColorClass();
    BindRectClass();
}
