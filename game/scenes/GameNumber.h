#pragma once
// The scene ids. Every scene returns its own from getGameNumber(); every switch names one.

enum GameNumber {
    GameNumberNone = 0,
    GameNumberWelcome = 1,   // P001
    GameNumberMain = 2,      // P002, the salon room
    GameNumberFree = 3,      // P003Free, free styling
    GameNumberCopy = 4,      // P004Copy, level styling
    GameNumberBase = 5,      // P005Base, registered but never entered by the game
    GameNumberCustomer = 6,  // P006, the customer's arrival
};
