// The game's shared enumerations: plain integers with named values, as saved data and
// server texts carry them.
#pragma once

// A zero-initialised status is the menu.
enum class StatusGame : int { menu = 0, start = 1, play = 2, pause = 3, flyScene = 4, over = 5, bonusEffect = 6, stop = 7, promoCode = 8, ChallengeEffect = 9 };

// The numbers index the name table in TypeItemsName. A new item needs the next number, a name at
// the same place there and a larger bound in its check.
enum class TypeItems : int {
    coin = 0, key = 1, sneaker = 2, magnet = 3, jetpack = 4, trampoline = 5, xpoint = 6, hoverboard = 7,
    scoreBooster = 8, headStart = 9, mysteryBox = 10, hoverbike = 11, balloon = 12, missions = 13, challenge = 14,
    nextGate = 15, roadBonus = 16, boxBonus = 17, startTunner = 18, endTunner = 19, hearts = 20, magicStick = 21,
    crown = 22, campanians = 23, carrots = 24
};
// The result points to static text, so the caller must not free it.
const char* TypeItemsName(TypeItems t);

enum class TypeAniRun : int {
    none = 0, idleMenu = 1, runNormal = 2, runMagnet = 3, runSkis = 4, runSkisMagnet = 5, runRocket = 6,
    runRocketMagnet = 7, runCable = 8, runCableMagnet = 9, runJumper = 10, runBonus = 11, jumpNormal = 12,
    // Within the jumps, power adds 1, magnet 2 and skis 4 to jumpNormal: 12 + 1 + 2 + 4 = 19 is
    // jumpSkisMagnetPower.
    jumpPower = 13, jumpMagnet = 14, jumpMagnetPower = 15, jumpSkis = 16, jumpSkisPower = 17, jumpSkisMagnet = 18,
    jumpSkisMagnetPower = 19, fallNormal = 20, fallMagnet = 21, fallSkis = 22, fallSkisMagnet = 23, fallRocket = 24,
    // The left moves 27 to 34 and the right moves 35 to 42 keep the same order, so a right move is
    // its left one plus 8: moveRocketLeft 31, moveRocketRight 39.
    fallCable = 25, fallJumper = 26, moveNormalLeft = 27, moveMagnetLeft = 28, moveSkisLeft = 29,
    moveSkisMagnetLeft = 30, moveRocketLeft = 31, moveRocketMagnetLeft = 32, moveCableLeft = 33,
    moveCableMagnetLeft = 34, moveNormalRight = 35, moveMagnetRight = 36, moveSkisRight = 37,
    moveSkisMagnetRight = 38, moveRocketRight = 39, moveRocketMagnetRight = 40, moveCableRight = 41,
    moveCableMagnetRight = 42, downNormal = 43, downMagnet = 44, downSkis = 45, downSkisMagnet = 46, callSkis = 47,
    balloonUp = 48, balloonDown = 49, balloonDriver = 50, seeSideLeft = 51, seeSideRight = 52, wallLeftSkis = 53,
    wallRightSkis = 54, wallLeftSkisMagnet = 55, wallRightSkisMagnet = 56, dieFront = 57, dieBack = 58,
    dieBackScene = 59, dieCatch = 60
};

enum class StatusHero : int { idle = 0, run = 1, jump = 2, down = 3, left = 4, right = 5, fall = 6, fallA = 7, fallB = 8, fallC = 9 };

// Right comes before left here, the reverse of StatusHero.
enum class TypeCollider : int { top = 0, bottom = 1, right = 2, left = 3, front = 4, slower = 5 };

// None is 5 and not 0, so a zero-initialised value means Hearts.
enum class PromoCodeUnlockStatus : int { Hearts = 0, Campanians = 1, Crowns = 2, MagicSticks = 3, Carrots = 4, None = 5 };

enum class ShopPagePlacement : int { Menu = 0, Upgrade = 1, Results = 2 };

// Mission kinds index every mission array.
enum class Missions : int {
    // The values run from 0 to 17 without a gap, so an array indexed by them needs 18 entries.
    Coins = 0, Keys = 1, Jump = 2, Slide = 3, Magnets = 4, Jetpacks = 5, HoverBoards = 6, Sneakers = 7, XP = 8,
    Hearts = 9, Crowns = 10, Companions = 11, MagicSticks = 12, Score = 13, HoverBike = 14, Carrots = 15,
    Dodge = 16, Distance = 17
};
