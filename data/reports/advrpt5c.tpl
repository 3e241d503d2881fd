// The Director of CIA's report, country view.
Y DIRECTOR OF CENTRAL INTELLIGENCE'S REPORT
S
S "We rate the ambition of & at #    on a scale of six.&&
S
Y INTELLIGENCE ON COMING EVENTS&
S
Y THREAT ANXIETIES FOR #
Y                       MEAN   SOCIAL ECON.  POLIT. MILIT. NUCLEAR
# #                     #      #      #      #      #      #
S #                     #      #      #      #      #      #
S The world             #      #      #      #      #      #
S
Y                       THIS       REGION     REGION     REGION
Y                       COUNTRY    MEAN       HIGHEST    LOWEST
S #
S #
S   Social anxiety      #          #          #          #
S   Total influence     #          #          #          #
S   Humanitarian aid    #          #          #          #
S #
S #
S   Economic anxiety    #          #          #          #
S   National product    #          #          #          #
S   Product growth      #          #          #          #
S   Income per person   #          #          #          #
S   Economic aid        #          #          #          #
S #
S #
S   Political anxiety   #          #          #          #
S   Government budget   #          #          #          #
S   Intelligence aid    #          #          #          #
S #
S #
S   Military anxiety    #          #          #          #
S   Military spending   #          #          #          #
S   Men under arms      #          #          #          #
S   Military aid        #          #          #          #
S #
S #
S   Nuclear anxiety     #          #          #          #
S   Nuclear spending    #          #          #          #
S   Nuclear aid         #          #          #          #
