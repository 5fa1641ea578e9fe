/*
 * Hands the whole run of the program to kepo::runApplication.
 */
#include "app/Application.h"

int main(int argc, char **argv) {
    return kepo::runApplication(argc, argv);
}
