#pragma once

// How hard a day is for the crowd: its zombies' speed and body health, and how many each spawner
// places over how much ground. Kind on the first days, it rises a little each day from the eighth
// to a cap that a careful player can still hold day after day (bench/difficulty.sh measures it).
struct DayDifficulty {
    float Speed = 1.0f;       // times a zombie's own speed
    float BodyHealth = 20.0f; // a crowd zombie's body
    double Crowd = 1.0;       // times a spawner's own number (rounded up)
    float Radius = 1.0f;      // times a spawner's own radius

    // The level's (0 for the first day).
    static DayDifficulty Of(int level);

    // From the eighth day (level 7) speed and crowd rise by these each day, up to their caps.
    static constexpr int RISE_FROM = 7;
    static constexpr float SPEED_STEP = 0.04f, SPEED_CAP = 1.5f;
    static constexpr double CROWD_STEP = 0.05, CROWD_CAP = 1.25;
    // A level's own spawners place at most this many zombies in a day, however many they hold.
    static constexpr int LEVEL_CROWD_CAP = 80;
};
