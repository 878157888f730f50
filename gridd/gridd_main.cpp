/*
 * Process entry point; GriddMain's return value becomes the exit status.
 */
#include "main.h"

int main(int argc, char** argv) { return ZORV_VNTC::GriddMain(argc, argv); }
