#pragma once

#include <QImage>

// A photograph-like RGB32 picture: smooth shading, sensor grain and a few hard
// edges, so that codecs and scalers see what they see in real photos. The
// same size and seed always give the same picture.
QImage benchPhoto(int width, int height, quint32 seed = 1);

// Runs the benchmarks of this program in a headless application (fonts and
// widgets need one) and returns the exit code.
int runBenchmarks(int argc, char **argv);
