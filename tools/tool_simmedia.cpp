// simmedia: the Chief of Staff's popularity clips, advisors/<code>/<code>cos<n>.cmp,
// for every character of the advisor pool (the "/c" switch can seat any of them
// in the post), spoken in the character's own voice.
//   simmedia OUT_DIR [--only NAME]...
// Voices are spoken by espeak-ng when it is installed and are silent clips of
// the same name otherwise. --only limits the run to the named files (e.g.
// orvcos14.cmp).
//
// The clip numbers the popularity report plays:
//   1 a fall and 2 a rise (the opening of the larger report);
//   4-5 a moderate fall, 6-8 a large fall, 9-10 a moderate rise, 11-13 a large
//   rise (the second clip, by the size of the change);
//   14-16 a low popularity, 17 a middling one, 18 a high one (the level clip);
//   19-44 what the change was about: action 0..24, then the troop deployment.
// Number 3 is never asked for.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/advisorvoices.h"
#include "tools/assetio.h"
#include "tools/genrun.h"
#include "tools/cmpfile.h"

extern char** environ;

namespace fs = std::filesystem;
using assetio::Bytes;

namespace {

using genrun::gOpt;
using genrun::Save;
using genrun::Wanted;

using advisorvoices::Character;
using advisorvoices::kPool;

// What the Chief of Staff says in each clip; "@" is the character's form of
// address.
struct Line {
    int n;
    const char* text;
};
const Line kLines[] = {
    {1, "@, I'm afraid the latest polls are not good news."},
    {2, "@, the latest polls are in, and they look good."},
    {4, "We lost a few points. Nothing we can't win back."},
    {5, "The numbers slipped a little. We should tread carefully."},
    {6, "That is a serious drop, @. We need to turn this around quickly."},
    {7, "The public did not take that well at all."},
    {8, "I won't sugar-coat it. That one cost us dearly."},
    {9, "A solid gain. The public likes what it sees."},
    {10, "We picked up a few points. Let's keep the momentum."},
    {11, "Excellent, @! That is a big jump in the polls."},
    {12, "The country is behind you, @. Remarkable numbers."},
    {13, "Outstanding! I haven't seen approval climb like this in years."},
    {14, "@, your approval is dangerously low."},
    {15, "If this goes on, you may not finish your term."},
    {16, "The people are losing faith in this administration, @."},
    {17, "The country is split down the middle on you right now."},
    {18, "Most Americans approve of the job you are doing."},
    {19, "This is how the public sees the social reform package."},
    {20, "People are talking about the human rights question."},
    {21, "This is the reaction to the diplomatic envoy."},
    {22, "The cultural exchange got the public's attention."},
    {23, "This is about our diplomatic presence abroad."},
    {24, "The voters noticed the new economic ties."},
    {25, "The condemnation made the evening news."},
    {26, "This is the public's verdict on the investment."},
    {27, "People have an opinion on most favored nation status."},
    {28, "The trade regulations are on everybody's mind."},
    {29, "The trade restrictions are stirring up feelings."},
    {30, "The trade embargo is the talk of the country."},
    {31, "Word of the arms shipments to the rebels has gotten around."},
    {32, "The espionage business has leaked to the press."},
    {33, "The sabotage is all over the news."},
    {34, "People are talking about the coup."},
    {35, "The assassination has shaken the public."},
    {36, "This is the reaction to the peace negotiations."},
    {37, "The public followed our efforts to discourage that military build-up."},
    {38, "Our support for that military build-up did not go unnoticed."},
    {39, "The surgical strike is on every front page."},
    {40, "The war dominates the headlines, @."},
    {41, "People noticed our stand against nuclear arms."},
    {42, "Our help with the nuclear program has people worried."},
    {43, "The nuclear strike is all anyone can think about."},
    {44, "The troop deployment is what everyone is talking about."},
};

std::string Text(const Character& c, const char* line)
{
    std::string s;
    for (const char* p = line; *p; ++p) {
        if (*p != '@') {
            s += *p;
            continue;
        }
        // At the start of a sentence the address keeps its capital, after a
        // comma "Sir" becomes "sir".
        std::string a = c.address;
        if (p != line && !strcmp(c.address, "Sir")) a[0] = 's';
        s += a;
    }
    return s;
}

// Returns false when any clip had to stay silent.
bool BuildClips()
{
    std::vector<advisorvoices::Clip> todo;
    for (const auto& c : kPool)
        for (const auto& l : kLines) {
            std::string rel = std::string("advisors/") + c.code + "/" + c.code + "cos" + std::to_string(l.n) + ".cmp";
            if (Wanted(rel)) todo.push_back({&c, rel, Text(c, l.text)});
        }
    return advisorvoices::SpeakClips(todo, "vvsimmedia", Save);
}

} // namespace

int main(int argc, char** argv)
{
    if (!genrun::ParseArgs("simmedia", argc, argv, false)) return 2;
    if (!BuildClips()) fprintf(stderr, "simmedia: espeak-ng is not available: voice clips are silent\n");
    return genrun::Finish();
}
