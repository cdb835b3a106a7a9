/*
 * Forwards a texture request to the pgl texture manager, and gives null when there is no manager
 * to ask.
 */
#include "streaming/TextureLoad.h"

#include "display/pgl/TextureManager.h"

Display::Texture* Texture_Load(std::string_view folder, std::string_view name, std::string_view extension, bool async,
                               bool cube) {
    pglTextureManager* manager = pglTextureManager::Get();
    return manager != nullptr ? manager->Request(folder, name, extension, async, cube) : nullptr;
}
