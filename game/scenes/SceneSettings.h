#pragma once
// Addresses the scene base hands to the device side. The build sets them (CMake cache
// entries of game/scenes); these defaults are placeholders.

#ifndef FROSTLOCKS_SHARE_APPLICATION_ID
#define FROSTLOCKS_SHARE_APPLICATION_ID ""
#endif
#ifndef FROSTLOCKS_MAKER_APPS_PAGE
#define FROSTLOCKS_MAKER_APPS_PAGE ""
#endif
#ifndef FROSTLOCKS_SOCIAL_MEDIA_PAGE
#define FROSTLOCKS_SOCIAL_MEDIA_PAGE ""
#endif
#ifndef FROSTLOCKS_AWARDS_PAGE
#define FROSTLOCKS_AWARDS_PAGE ""
#endif
#ifndef FROSTLOCKS_PARENTS_PAGE
#define FROSTLOCKS_PARENTS_PAGE ""
#endif

struct SceneSettings {
    // The application a shared photo goes to (empty: the device asks).
    static constexpr const char* kShareApplicationId = FROSTLOCKS_SHARE_APPLICATION_ID;
    // The store's search page for the maker's apps, shown by the promotion panel.
    static constexpr const char* kMakerAppsPage = FROSTLOCKS_MAKER_APPS_PAGE;
    // The maker's social-media page ("Like us").
    static constexpr const char* kSocialMediaPage = FROSTLOCKS_SOCIAL_MEDIA_PAGE;
    // The maker's awards page and parents' page (the welcome scene's toolbar).
    static constexpr const char* kAwardsPage = FROSTLOCKS_AWARDS_PAGE;
    static constexpr const char* kParentsPage = FROSTLOCKS_PARENTS_PAGE;
};
