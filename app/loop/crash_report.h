// The crash report: after an error that ends the program, a text file
// "CrashDebug<N>.txt" in the user data folder with the memory figures, the
// function trace and the error's text, then the crash message.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

// The memory lines of the report, the board's size and the trace's markers,
// outermost first.
std::vector<std::string> MemoryReport();

// 1 + the largest N of the "CrashDebug<N>" files in the folder (N read from
// the name without extension: leading blanks skipped, digits up to the first
// other character, none = 0); 1 when there is none.
int32_t NextCrashReportNumber(const std::string& folder);

// Closes the graphics, shows the pointer, writes the report for the error
// and shows the crash message (also when the report cannot be written).
void WriteCrashReport(const std::exception& error);
