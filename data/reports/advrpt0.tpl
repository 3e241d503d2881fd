// The Chief of Staff's briefing (kind 0, every view). Its '&' marks in the
// order the filler takes them: 1 greeting, 2..7 stock sentences, 8 conflicts,
// 9 disaster aid, 10 attacks on our bloc, 11 unrest, 12..14 popularity,
// 15..16 stock sentences, 17 election, 18 the quotation's end (for another
// country advice0l.fil line 102 brings one more mark, its name), 19..34 the
// country paragraph, 35 the disasters. Its 24 '#' are the rankings.
Y CHIEF OF STAFF'S WORLD BRIEFING
S
S &
S
S These are the nations at the head of the four lists this office watches most closely.
S
Y    POOREST NATIONS             MOST AMBITIOUS NATIONS
S 1. #        #                  #            #
S 2. #        #                  #            #
S 3. #        #                  #            #
S
Y    LEAST ETHICAL                   LEAST PEACEFUL
S 1. #            #                  #            #
S 2. #            #                  #            #
S 3. #            #                  #            #
S
S &&
S
Y THE WORLD SCENE
S &&&&
S
Y CONFLICTS TOUCHING OUR BLOC&
S &&
Y UNREST AMONG OUR FRIENDS&
S
Y THE HOME FRONT
S &  Your approval rating stands at & percent. &
S "&& &.&
Y A CLOSER LOOK AT & (& Region)
S &&&&
S The people of & look to their leaders, and the leaders of & must answer to them.& How things go in && The & Region has its own worries. & will need friends there. The leaders of & know that & cannot stand alone.&
S
Y NATURAL DISASTERS OF THE PAST YEAR&
S
S End of briefing.
