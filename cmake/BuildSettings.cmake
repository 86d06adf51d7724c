# Addresses and key segments are settings of the build, never literals in the code.
# The defaults are harmless placeholders; scripts/run points them at the local demo service.
set(CORVANE_DIRECTORY_URL "https://directory.invalid" CACHE STRING "Directory server base address")
set(CORVANE_API_KEY "0123456789ABCDEF0123456789ABC" CACHE STRING "First API key segment (29 upper-case hex characters)")
set(CORVANE_API_CLIENT_KEY "00000000-0000-4000-8000-000000000000" CACHE STRING "Second API key segment (lower-case UUID)")
set(CORVANE_WEB_PLAYER_URL "https://player.invalid" CACHE STRING "Web-player base address")
set(CORVANE_VIDEO_SHARING_URL "https://video-sharing.invalid/" CACHE STRING "Address prefix of the video-sharing site, whose pages the web player refuses (ends with /)")
set(CORVANE_WEB_PAGE_URL "https://pages.invalid/api/" CACHE STRING "Web-page base address, ends with /api/")
set(CORVANE_QR_SERVICE_URL "https://qr.invalid/" CACHE STRING "QR-code image service address")
set(CORVANE_NO_IMAGE_URL "https://images.invalid/no_image.png" CACHE STRING "Placeholder for a missing cover")
set(CORVANE_NO_USER_IMAGE_URL "https://images.invalid/no_user.png" CACHE STRING "Placeholder for a cast member without a photo")

configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in
               ${CMAKE_BINARY_DIR}/generated/corvane/BuildSettings.h @ONLY)
