#!/usr/bin/env bash
# Every cutscene of the hospital and of the story, saved by the switch into it, is played again by
# Continue Game from its start and leads on to the place the story expects, where the player can
# act. A cutscene built with a room keeps it: the healing feeding still shows the Stone of Life and
# the switch box opened from Hospital14 still leads back there. The ending and the credits are
# never saved, so a game continued after them resumes in the place before the ending.
set -uo pipefail
bin=$1
source "$(dirname "$0")/lib/continue_cutscenes.sh"

# cutscene | room | steps before the switch | where it leads | checks there (lib/continue_cutscenes.sh)
cases=(
    "IntroductionMovie|||Hospital01|expect state isGameStated true"
    "NurseShowMovie|||Hospital02|expect shown bg/nurse"
    "NurseSeenMovie|||Hospital02|expect state isSeenByNurse true"
    "NurseSeenTalkMovie||set isSeenByNurse true;set isNurseShowUp true|Hospital02|expect lacks boxkey"
    "NurseNotSeenTalkMovie||set isNurseShowUp true|Hospital02|expect has boxkey"
    "PoliceMovie|||Hospital05|expect state currentSceneInId 4"
    "DoctorInMovie|||Hospital05|expect state currentSceneInId 4"
    "DoctorIn2Movie|||Hospital05|expect state currentSceneInId 5"
    "DoctorTalkMovie|||Hospital26|expect has keycard"
    "Police2Movie||give file|Hospital01|expect lacks file"
    "DoctorTalk2Movie||give stoneman|Hospital01|expect state section 2"
    "SwitchRemoterMovie|||Hospital30|expect shown bg/doctor"
    "DrugDoctorMovie|||Hospital25|expect shown bg/coffee_empty"
    "FeedPatiantMovie|life||Hospital28_0|expect state isLifeStoneShown true;expect state medicineFeedTimes 1"
    "FeedPatiantBetterMovie|||Hospital28_0|expect state isLifeStoneShown true"
    "BoxKeyMovie|14|give boxkey|Hospital13_0|expect state isBoxOpened true;tap bg/backBtn;wait;expect scene Hospital14"
    "PushWoodMovie|||Hospital18|expect state isWoodDoorFall true"
)

continue_cases "${cases[@]}"

# The ending: nothing from the switch into it on is saved.
printf 'wait\ntap enBtn\nwait\nset isGameStated true\ngoto Hospital26\nwait\ngoto EndingMovie\nwait\nexpect scene CreditsMovie\n' >"$tmp/save.txt"
run "playing the ending" "$tmp/ending" "$tmp/save.txt"
printf 'wait\ntap enBtn\nwait\ntap continuebtn\nwait\nexpect scene Hospital26\n' >"$tmp/continue.txt"
run "continuing after the ending" "$tmp/ending" "$tmp/continue.txt"
echo "every hospital and story cutscene continues into a playable place"
