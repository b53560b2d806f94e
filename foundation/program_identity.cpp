/*
 * Gives the identity texts the values they hold at start.
 */
#include "foundation/program_identity.h"

#ifndef QUILLORA_WEB_URL
#define QUILLORA_WEB_URL ""
#endif

std::string ApplicationVersion = "1.081";
std::string ProductWebUrl = QUILLORA_WEB_URL;
std::string GfxDriverSetting = "DX9";
