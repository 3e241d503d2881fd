// The Secretary of State's report, country view. The '|' marks bound the aid
// figures that the U.S.'s own report leaves out.
Y SECRETARY OF STATE'S REPORT&
S The people of & are most threatened by & (#    ), then by & (#    ).
S Social outcry in & stands at #    .
S &&.
S |                   RECEIVED    OUR FAIR SHARE
S   Humanitarian     #           #
S   Economic         #           #
S   Intelligence     #           #
S   Military         #           #
S   Nuclear          #           #           |||
S
Y OUR BLOC'S LARGEST AID RECEIVERS FOR THE SIZE OF THEIR ECONOMY
Y                         RECEIVED    OUR FAIR SHARE
S Humanitarian
S   #                     #           #
S   #                     #           #
S Economic
S   #                     #           #
S   #                     #           #
S Intelligence
S   #                     #           #
S   #                     #           #
S Military
S   #                     #           #
S   #                     #           #
S Nuclear
S   #                     #           #
S   #                     #           #
S
Y #STANDING OF #
Y NATION                IMPORTANCE INFLUENCE  WEIGHT TIES  BONUS
# #                     #          #          #      #     #
S #                     #          #          #      #     #
S The world             #          #          #      #     #
S
Y                       THIS       REGION     REGION     REGION
Y STRATEGIC IMPORTANCE  COUNTRY    MEAN       HIGHEST    LOWEST
S #
S #                     #          #          #          #
S
Y AID RECEIVED BY
S #
S #
S   Humanitarian        #          #          #          #
S   Economic            #          #          #          #
S   Intelligence        #          #          #          #
S   Military            #          #          #          #
S   Nuclear             #          #          #          #
S
S Relation with the United States: #
S Team leader: #
S Threat anxieties:  social #       economic #       political #
S                    military #     nuclear #
