// Resources a scene refers to: text files and sound clips.
#pragma once

#include <string>

namespace pt {

struct TextAsset {
    std::string name;  // file name shown in messages, e.g. antonyms.txt
    std::string text;
    std::string error;  // why it could not be read; empty when it was
};

struct AudioClip {
    std::string name;
};

}  // namespace pt
