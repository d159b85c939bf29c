// QuelVorn: naval battle on a 9 x 9 grid.
#include "shell/modVorn.h"

int main() { return vorn::Main(); }
