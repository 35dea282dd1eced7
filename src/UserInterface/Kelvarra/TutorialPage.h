#pragma once

#include "UserInterface/Kelvarra/VideoSequence.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace KelvarraUI {

// One authored page of the tutorial, a JSON file of the resource folder "TutorialPages":
//   { "Title": "...", "Description": "...",
//     "VideoSequence": { "hasStartVideo": true,
//                        "StartVideoEntry": { "VideoClip": "<clip>", "LoadingPlaceHolder": "<image>" },
//                        "LoopVideoEntry": { "VideoClip": "<clip>" } } }
// Clips are names under "Videos/", placeholders names under "Images/" (PNG); a placeholder may be
// left out, the video cache then captures the clip's first frame. Never changed once loaded.
class TutorialPage {
public:
    static constexpr std::string_view Folder = "TutorialPages";

    // No screen shows it.
    std::string Title;
    std::string Description;
    std::shared_ptr<const ::VideoSequence> VideoSequence;

    // Every page of the folder, in the store's listing order (the tutorial and the loading screen
    // see the same order). A file that cannot be read or is not a valid page is skipped with an
    // error line naming it.
    static std::vector<std::shared_ptr<const TutorialPage>> LoadAll();

    // None, with the reason in error, when the text is not a valid page or names a clip or an image
    // that the store does not hold.
    static std::shared_ptr<const TutorialPage> FromJson(std::string_view json, std::string& error);
};

} // namespace KelvarraUI
