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
Y    POOREST AND MOST AMBITIOUS NATIONS
S 1. Poorest:        #                   #                             
S    Most ambitious: #                   #                             
S 2. Poorest:        #                   #                             
S    Most ambitious: #                   #                             
S 3. Poorest:        #                   #                             
S    Most ambitious: #                   #                             
S
Y    LEAST ETHICAL AND LEAST PEACEFUL NATIONS
S 1. Least ethical:  #                   #                             
S    Least peaceful: #                   #                             
S 2. Least ethical:  #                   #                             
S    Least peaceful: #                   #                             
S 3. Least ethical:  #                   #                             
S    Least peaceful: #                   #                             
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
S The people of & look to their leaders, and the leaders of & must answer to them.& Every capital keeps an eye on && The & Region has its own worries. & will need friends there. The leaders of & know that & cannot stand alone.&
S
Y NATURAL DISASTERS OF THE PAST YEAR&
S
S End of briefing.
