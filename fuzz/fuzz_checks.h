// The checks each fuzz target runs on one input. The regression tests under
// tests/ run the same checks on every input that ever failed one, so a fault
// found by fuzzing stays found. Crashes and undefined behaviour are caught by
// the sanitizers; these return false, with what went wrong, when a result is
// wrong without crashing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The album reader; what it accepts is written and read again, and must give
// the same items.
bool CheckAlbumInput(const std::uint8_t* data, std::size_t size, std::string& failure);

// The template reader; accepted slots are placed on pages and fitted with pictures.
bool CheckTemplateInput(const std::uint8_t* data, std::size_t size, std::string& failure);

// The JPEG reader at half and at full size, the bytes written to scratchPath
// first; a decoded picture is made into a DibImage.
// A scratch file for a fuzzing process's inputs that readers take by path:
// one per process and target, removed at exit.
const std::string& FuzzScratchPath(const char* target);

// Every picture reader, chosen by the data's content as for any file: the
// data is written to scratchPath and read at half and at full size. A
// picture read must have pixels within the limits, its half size the full
// size halved and rounded up, the same bytes held in memory must read as
// the file does, and a refusal must leave nothing behind.
bool CheckPictureInput(const std::uint8_t* data, std::size_t size, const std::string& scratchPath,
                       std::string& failure);
bool CheckJpegInput(const std::uint8_t* data, std::size_t size, const std::string& scratchPath,
                    std::string& failure);
