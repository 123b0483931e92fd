/*
 * Entry point: passes the arguments to app::run and exits with its result.
 */
#include "app/run.h"

int main(int argc, char** argv) { return omb_desktop::app::run(argc, argv); }
