#pragma once
// Scene content of the profile "Profile2020": under the top bar the player's card (nickname,
// contest place and points, classic total), the three shared description lines
// "BadgeInfoText1" to "BadgeInfoText3", and the twelve badges in four rows, one family a row
// (Hunter, Master, Legend, Leader), Bronze, Silver and Gold from left to right. A badge not
// yet earned is a purple disc with its progress; an earned one is a medal in its level's
// colour with a tick.
namespace game::scenes {

void buildProfileScene();

}  // namespace game::scenes
