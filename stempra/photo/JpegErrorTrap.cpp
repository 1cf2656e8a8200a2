/*
 * Installs libjpeg handlers that format an error into message and longjmp to jump, count only
 * negative-level (corrupt data) warnings, and print nothing.
 */
#include "photo/JpegErrorTrap.h"

namespace {

void trapError(j_common_ptr c)
{
    auto *trap = reinterpret_cast<JpegErrorTrap *>(c->err);
    c->err->format_message(c, trap->message);
    std::longjmp(trap->jump, 1);
}

void countWarning(j_common_ptr c, int level)
{
    if (level < 0)
        ++c->err->num_warnings;
}

void silence(j_common_ptr) {}

} // namespace

JpegErrorTrap::JpegErrorTrap()
{
    jpeg_std_error(&pub);
    pub.error_exit = trapError;
    pub.emit_message = countWarning;
    pub.output_message = silence;
    message[0] = '\0';
}
