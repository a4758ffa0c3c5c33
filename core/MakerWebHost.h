#pragma once

// The maker's web host: the about box's link, and the update check's server.
inline constexpr char kMakerWebHost[] = "www.brevorn.org";
