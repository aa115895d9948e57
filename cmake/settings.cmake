# Built-in key values of this build. Override with -D<NAME>=... at configure time.
# The scripts of a bundle can only be read by a host built with the keys that made the bundle.
set(GLYPH_XXTEA_KEY "7k3m9q2w8e4r6t1y5u0i3p7a" CACHE STRING "Default XXTEA key of Lua script modules")
# Public half of the project's script signing key pair (keys/script_signing_private.pem, build time only),
# as a Base64 CryptoAPI PUBLICKEYBLOB (RSA1, 1024-bit, exponent 65537).
set(GLYPH_SCRIPT_PUBLIC_KEY "BgIAAACkAABSU0ExAAQAAAEAAQBNi7yualmT6DirqmlKw9S8BDfswKJgHw1zpqw9g9AUZNggB+VIsj+ybWUM1JyMvWRqKdZbsM560qqmnm7IjZwQC0qmBOkaozw7lMmA5wHWr6Bqoq+hLUpaT3x91mNQrpIeCDXgpZydsBir5UlwyUSOzObJBNsi+JYtrqf///Vgqw==" CACHE STRING "Default public key verifying signed Lua script modules")
set(GLYPH_DEBUG_BUILD_VER "glyphhost-dev" CACHE STRING "Build tag shown by Logger.DEBUG_BUILD_VER")

# Outside hosts of the network helpers (tests point them at local servers).
set(GLYPH_REACHABILITY_HOST "www.google.com" CACHE STRING "Host name resolved by NetworkManager.IsInternetAvailable")
set(GLYPH_COUNTRY_SERVICE_URL "http://ip-api.com/json" CACHE STRING "IP geolocation JSON endpoint read by GetCountry")
set(GLYPH_STORE_WEB_HOST "play.google.com" CACHE STRING "Web host of the app store page in the remote default UpdatePath")

# Text cipher keys of the scripts: DES key and initialisation vector (8 bytes each, hexadecimal),
# AES-256 key (32 characters) and initialisation vector (16 characters), used as UTF-8 bytes.
set(GLYPH_DES_KEY "5E2B9D41C7A3F086" CACHE STRING "Default DES key of the script text cipher (hex)")
set(GLYPH_DES_IV "C4A1E97B3F56D20A" CACHE STRING "Default DES initialisation vector of the script text cipher (hex)")
set(GLYPH_AES_KEY "TileQuestBoard_Brambles_Lattice7" CACHE STRING "Default AES key of the script text cipher (32 characters)")
set(GLYPH_AES_IV "Tamblyre:Oxvilde" CACHE STRING "Default AES initialisation vector of the script text cipher (16 characters)")

# Device SDK channel and web pages: the Android call-bridge class and its request entry, the
# development channel's and the fallback channel's addresses, the feedback form's host and the
# user id the privacy page is handed.
set(GLYPH_CALL_BRIDGE_CLASS "io.quillmoor.bridge.CallBridge" CACHE STRING "Android class of the native call bridge")
set(GLYPH_CALL_BRIDGE_ENTRY "callNative" CACHE STRING "Static request entry of the native call bridge")
set(GLYPH_ADAPTOR_HOST "http://127.0.0.1:8080/" CACHE STRING "Default host of the fallback channel")
set(GLYPH_DEV_STARTUP_URL "http://127.0.0.1:8080/startup" CACHE STRING "Start-up address of the development channel")
set(GLYPH_DEV_RESOURCE_URL "http://127.0.0.1:8080/resource/" CACHE STRING "Resource address of the development channel")
set(GLYPH_DEV_DOWNLOAD_URL "http://127.0.0.1:8080/download/{0}" CACHE STRING "Game download address of the development channel ({0}: app version)")
set(GLYPH_FEEDBACK_HOST "127.0.0.1" CACHE STRING "Host of the feedback endpoint http://<host>:9877/feedback")
set(GLYPH_PRIVACY_USER_ID "Wm4Tq7Lp2Xs9Rv3Bn6Yc8Hd1Kf5G" CACHE STRING "User id handed to the privacy page")

configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.cpp.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.cpp @ONLY)

# Largest image the engine decodes (PNG files from bundles and scripts); larger ones are refused
# before any pixel memory is taken.
set(GLYPH_MAX_IMAGE_SIDE 8192 CACHE STRING "Largest image width or height decoded, in pixels")
set(GLYPH_MAX_IMAGE_MIB 256 CACHE STRING "Largest decoded image, in MiB of RGBA pixels")

# Largest record file of the device and analytics stand-ins (device.jsonl, analytics.jsonl in the
# writable folder) before it moves to "<name>.1"; a kind keeps at most twice this on disk.
set(GLYPH_RECORD_FILE_MAX_KIB 8192 CACHE STRING "Largest stand-in record file before rotation, in KiB")

# Bounds of what a server may make the host hold: the TCP client's queue of received frames waiting
# for the scripts (frames, and MiB of their bodies; while it is full the client reads nothing more
# and TCP holds the server back).
set(GLYPH_TCP_RECEIVE_QUEUE_FRAMES 65536 CACHE STRING "Most received TCP frames waiting for delivery")
set(GLYPH_TCP_RECEIVE_QUEUE_MIB 16 CACHE STRING "Most MiB of received TCP frame bodies waiting for delivery")

# The reply body of one engine web request whose caller sets no limit of its own (the asset service's
# downloads, SimpleHttp's requests, the country lookup, ...); the resource updater sets its own.
set(GLYPH_WEB_REQUEST_MAX_BODY_MIB 64 CACHE STRING "Largest reply body of one engine web request by default, in MiB")
