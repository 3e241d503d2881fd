// The Secretary of Defense's report, country view.
Y SECRETARY OF DEFENSE'S REPORT&
S
Y THE & REGION
S & ranks #  of #  in its region in military rating, #  in military spending and #  in manpower.
S & is& one of the world's ten strongest military powers.
S
Y THE WORLD'S TEN STRONGEST MILITARY POWERS
# #                       #
# #                       #
# #                       #
# #                       #
# #                       #
# #                       #
# #                       #
# #                       #
# #                       #
# #                       #
S
Y FIGURES FOR #
Y                       MILITARY MILITARY NUCLEAR  NUCLEAR
Y                       RATING   SPENDING RATING   SPENDING
# #                     #      #          #      #
S #                     #      #          #      #
S The world             #      #          #      #
S
Y                       THIS       REGION     REGION     REGION
Y                       COUNTRY    MEAN       HIGHEST    LOWEST
S #
S #
S   Military rating     #          #          #          #
S   Military spending   #          #          #          #
S   Men under arms      #          #          #          #
S   Per soldier         #          #          #          #
S   Military aid        #          #          #          #
S #
S #
S   Nuclear rating      #          #          #          #
S   Nuclear spending    #          #          #          #
S   Weapons             #          #          #          #
S                       #          #          #          #
S   Level               #          #          #          #
S   Nuclear aid         #          #          #          #
