/*
 * Hands the command line to RunWizard and returns its exit status.
 */
#include "wizard/app/WizardApp.h"

int main(int argc, char** argv) { return ftpd::RunWizard(argc, argv); }
