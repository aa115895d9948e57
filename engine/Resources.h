#pragma once
// The built-in resource folder: objects found by name. Named objects registered by the host come
// first; otherwise "<packaged data>/Resources/<name>.png" is read as a texture, and a sprite
// request makes a sprite of the whole texture, named after the resource.
#include <memory>
#include <string>

#include "engine/Object.h"

namespace engine {

class Sprite;

class Resources {
public:
    static void Register(const std::string& name, std::shared_ptr<Object> obj);
    static void ClearRegistered();
    // The object of that name, or none.
    static std::shared_ptr<Object> Load(const std::string& name);
    static std::shared_ptr<Sprite> LoadSprite(const std::string& name);
};

}  // namespace engine
