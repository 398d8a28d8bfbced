#!/usr/bin/env bash
# Every cutscene of the office, saved by the switch into it, is played again by Continue Game from
# its start and leads on to the place the story expects, where the player can act. The lift's ride
# keeps its start and target floors as its room, so a continued ride ends on the floor pressed; the
# key's cutscene saved without its floor returns to the panel of floor 1. The time travel to the
# time room leads there.
set -uo pipefail
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source "$(dirname "$0")/lib/continue_cutscenes.sh"

# cutscene | room | steps before the switch | where it leads | checks there (lib/continue_cutscenes.sh)
cases=(
    "LiftMovingMovie|1-2||Office05|tap bg/liftBtn;wait;expect state currentSceneRoomId 2"
    "LiftMovingMovie|2-B|set isLiftUnlocked true|Office06|tap bg/liftBtn;wait;expect scene Office04"
    "LiftMovingMovie|B-1|set isLiftUnlocked true|Office02|expect state currentSceneInId 3"
    "LiftKeyMovie|2|give liftkey;wait|Office04_0|expect lacks liftkey;expect state isLiftUnlocked true;expect state currentSceneRoomId 2;tap bg/floorB;wait;expect scene Office06"
    "LiftKeyMovie||give liftkey;wait|Office04_0|expect state currentSceneRoomId 1;expect shown bg/floorB"
    "OldGuy1Movie|||Office08|expect has folder;expect shown bg/stone;expect state isOldGuyShown true"
    "TimeDoorMovie||set isOldGuyShown true|Office07|tap bg/btn02;wait;expect shown bg/broken"
    "TimeTravelMovie|time_room|set section 2|Office11|expect remark first_time_travel;expect shown bg/stone"
    "OldGuy1MirrorMovie||set section 2;give time_stone;wait;set isTimeStone true;set isTimeStonePicked true;set countTimeStone true|Office11|expect state section 3;expect lacks time_stone;expect state countTimeStone false"
    "OfficeKeyMovie||set isKeycard true|Office06_0|expect shown bg/keyboard;tap bg/keyboard/key1;tap bg/backBtn;wait;expect scene Office06"
    "OfficeKeyOpenMovie||set isOfficeKeyboard true|Office06|expect state isOfficeUnlocked true;tap bg/btn01;wait;expect scene Office10"
    "LightChamberMovie|||Office09_1|expect state isLightChamberOpen true;tap bg/backBtn;wait;expect shown bg/stone"
    "BoxOpenMovie||set isGreenGlassOnWall true|Office10_0|expect state isOfficeBoxOpened true;tap bg/file;wait;expect has file"
)

continue_cutscenes "$bin" "$tmp" "${cases[@]}"
echo "every office cutscene continues into a playable place"
