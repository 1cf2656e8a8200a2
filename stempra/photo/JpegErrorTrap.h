#pragma once

#include <csetjmp>
#include <cstdio>

// clang-format off
#include <jpeglib.h>
// clang-format on

// libjpeg's error manager for our readers and writers: an error jumps back
// to the call that set jump, with its text in message; warnings (damaged
// data) are counted in pub.num_warnings, never printed.
struct JpegErrorTrap
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];

    JpegErrorTrap();
    JpegErrorTrap(const JpegErrorTrap &) = delete;
    JpegErrorTrap &operator=(const JpegErrorTrap &) = delete;
};
