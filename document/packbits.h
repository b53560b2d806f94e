// Run-length coders: PackBits over bytes (the TIFF/PSD scheme, shared with the
// PSD code) and its 32-bit variant PackInts over whole RGBA pixels. Decoders
// never write outside the row they fill; a corrupt row logs a line and keeps
// what could be decoded.
#pragma once

#include <cstdint>
#include <vector>

// Largest PackBitsEncode output for n input bytes.
int32_t PackBitsMaxLength(int32_t n);

// Codes n bytes; returns the output length (also stored in outLength). The
// destination holds at least PackBitsMaxLength(n) bytes.
int32_t PackBitsEncode(const uint8_t* source, int32_t n, uint8_t* destination, int32_t& outLength);
// Decodes sourceLength bytes into at most rowLength bytes. Returns 0.
int32_t PackBitsDecode(const uint8_t* source, int32_t sourceLength, uint8_t* destination,
                       int32_t rowLength);
// The strict form for rows whose length the file states (PSD channels): true
// only when the sourceLength bytes expand to exactly rowLength bytes, no
// packet crossing the row's end and no byte left over (a trailing no-op
// header 128 aside). Never writes past the row.
bool PackBitsDecodeRow(const uint8_t* source, int32_t sourceLength, uint8_t* destination,
                       int32_t rowLength);

// Codes count pixels into 32-bit units (at most 2 x count); returns the units.
int32_t PackIntsEncode(const uint32_t* source, int32_t count, int32_t* destination,
                       int32_t& outLength);
// Decodes sourceLength units into at most rowLength pixels. Returns 0.
int32_t PackIntsDecode(const int32_t* source, int32_t sourceLength, uint32_t* destination,
                       int32_t rowLength);

std::vector<uint8_t> PackBitsEncodeToArray(const uint8_t* source, int32_t n);
int32_t PackBitsDecodeArray(const std::vector<uint8_t>& array, uint8_t* destination,
                            int32_t rowLength);
