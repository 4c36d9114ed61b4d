#pragma once
// Script operations that put a picture from a file or an HTTP address into a raw image.
// A texture one of them made is destroyed when the next one replaces it on the same raw
// image; a texture put there by anyone else (a pooled one) is never touched.
#include <functional>
#include <string>

#include "engine/ui/Image.h"

class RawImageExtensions {
  public:
    // Refused with a console error: the bundle form loads nothing and never calls back.
    static void LoadSprite(engine::RawImage* rawImage, const std::string& bundleName,
                           const std::string& assetName, std::function<void()> complete);
    // Fetches the picture in a task on the scheduler; `complete` runs only when it is shown.
    static void LoadSprite(engine::RawImage* rawImage, const std::string& imagePath,
                           std::function<void()> complete);

    // The address fetched for a path: a text with "://" unchanged, anything else as "file://" + it.
    static std::string FetchAddress(const std::string& imagePath);
    // Tests: forgets which textures were made here.
    static void ResetForTest();
};
