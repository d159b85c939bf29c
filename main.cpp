// QuelVorn: naval battle on a 9 x 9 grid.
#include "shell/ligneCommande.h"

int main(int argc, char** argv) { return vorn::MainLigne(argc, argv); }
